// The older showroom: the car on show drives out, the next one drives in from the other side and
// stops in the middle, the numbers wrapping both ways.
#include <cmath>

#include <gtest/gtest.h>

#include "economy/character_selection.h"
#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Runs the showroom script over plain nodes, with no panels or canvas. The script's node stays
// inactive while the constructor wires its points, cars and cards, and a test stores the chosen
// car before activating it. From then on each button press starts a drive that takes time, so
// settle has to run before the outcome is read.
struct ShowroomTest : ::testing::Test {
    ShowroomTest() {
        engine.services().prefs = &prefs;
        SceneNode* root = engine.create_node("showroom");
        // Inactive until the test turns it on, so the script does not begin before its fields and
        // the saved choice are in place.
        root->set_active(false);
        room = root->add_script<character_selection>();
        room->speed = 100.0f;
        room->total_characters = 3;
        const float xs[] = {20.0f, -20.0f, 0.0f};
        SceneNode* right = engine.create_node("right");
        right->set_position({xs[0], 0, 0});
        SceneNode* left = engine.create_node("left");
        left->set_position({xs[1], 0, 0});
        SceneNode* mid = engine.create_node("mid");
        room->Right_Point = right;
        room->Left_Point = left;
        room->Mid_Point = mid;
        // Four entries for three cars: slot 0 fills the gap so that a number is also an index, and
        // total_characters leaves it out.
        for (int number = 0; number <= 3; ++number) {
            SceneNode* car = engine.create_node("car_" + std::to_string(number));
            car->create_child("look");
            car->set_active(false);
            room->Players.emplace_back(car);
            SceneNode* card = engine.create_node("card_" + std::to_string(number));
            card->set_active(false);
            room->guns.emplace_back(card);
        }
    }
    // 120 steps of a sixtieth make two seconds, enough at this speed for one car to leave and the
    // next to stop.
    void settle() {
        for (int i = 0; i < 120; ++i)
            engine.step_frame(1.0 / 60.0);
    }
    // Gives -1 when no car is active and -2 when several are, so a car that failed to leave makes
    // the check fail.
    int shown_car() const {
        int found = -1;
        for (size_t k = 0; k < room->Players.size(); ++k)
            if (room->Players[k]->active_self()) found = found == -1 ? static_cast<int>(k) : -2;
        return found;
    }

    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
    character_selection* room = nullptr;
};

TEST_F(ShowroomTest, CarsDriveOutAndInWrappingBothWays) {
    prefs.set_int(keys::weapon_sel_1, 3);
    room->node().set_active(true);
    settle();
    EXPECT_EQ(shown_car(), 3);
    // The car stops within min_Pos of the middle, which lies at x = 0, and not exactly on it.
    EXPECT_LT(std::abs(room->Players[3]->position().x), room->min_Pos);
    EXPECT_FALSE(room->Move_Mid);

    room->Next_CharacterBtn_Clicked();  // from the last to the first
    settle();
    EXPECT_EQ(room->current_character, 1);
    EXPECT_EQ(shown_car(), 1);
    EXPECT_TRUE(room->guns[1]->active_self());
    EXPECT_FALSE(room->guns[3]->active_self());

    room->Prev_CharacterBtn_Clicked();  // from the first to the last
    settle();
    EXPECT_EQ(room->current_character, 3);
    EXPECT_EQ(shown_car(), 3);
    EXPECT_LT(std::abs(room->Players[3]->position().x), room->min_Pos);

    // Leaving keeps car 3 as the saved choice and takes it off show.
    room->next_pressed_G3(nullptr);
    EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), 3);
    EXPECT_EQ(shown_car(), -1);
}

}  // namespace
}  // namespace vk
