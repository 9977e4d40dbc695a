// load_content on a folder the test writes: a broken file is left out with its problems and
// everything else still loads; checks across files (folder mode, environment, duplicates) hold.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "app/check_content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/ai_car_builder.h"
#include "scenes/content/load_content.h"
#include "tests/scenes/content/content_samples.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// googletest makes a new fixture for each test, so each starts with its own folder holding one
// environment and one car, both number 1, and no levels. Counts of files read in the tests
// therefore start from 2.
struct LoadContentTest : ::testing::Test {
    LoadContentTest() {
        // The random number in the name keeps tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("vk_content_" + std::to_string(std::random_device{}()));
        // All five are needed even when empty, because load_content reports each folder it does
        // not find as a problem.
        for (const char* folder :
             {"cars", "environments", "levels/normal", "levels/ramp", "levels/pro"})
            fs::create_directories(dir / folder);
        write("environments/env_1.json", test::sample_environment().dump());
        write("cars/car_1.json", test::sample_car().dump());
    }
    // Symbolic links are removed as links and not followed, so whatever a link made by a test
    // points at is not deleted through it.
    ~LoadContentTest() override { fs::remove_all(dir); }

    // Binary mode keeps every byte as given, zero bytes included. The stream is a temporary, so
    // the file is closed by the end of the statement and complete before anything loads it. An
    // existing file is overwritten.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The file name and the numbers inside are given separately, so a test can make them disagree.
    // The rest is the sample level, which still asks for car 1.
    void write_level(const std::string& name, int mode, int number, int env = 1) {
        json level = test::sample_level();
        level["mode"] = mode;
        level["number"] = number;
        level["env"] = env;
        write(name, level.dump(2));
    }
    // Every problem's message, one a line, for failure output.
    static std::string listed(const Content& content) {
        std::string all;
        for (const ContentProblem& problem : content.problems)
            all += problem.message() + "\n";
        return all;
    }
    // The path is matched by its end because the folder's name differs on each run. The field must
    // be equal, while a part of the reason is enough.
    bool has_problem(const Content& content, const std::string& file_end, const std::string& field,
                     const std::string& reason_part) {
        for (const ContentProblem& p : content.problems)
            if (p.file.ends_with(file_end) && p.field == field &&
                p.reason.find(reason_part) != std::string::npos)
                return true;
        return false;
    }

    // Root of the content tree, made by the constructor and deleted with everything in it by the
    // destructor.
    fs::path dir;
};

TEST_F(LoadContentTest, CleanFolderLoadsEverything) {
    write_level("levels/normal/level_01.json", 1, 1);
    write_level("levels/ramp/level_01.json", 2, 1);
    write_level("levels/pro/level_02.json", 3, 2);
    write("levels/pro/notes.txt", "not content");  // other files are not read
    const Content content = load_content(dir);
    EXPECT_TRUE(content.problems.empty()) << listed(content);
    // One environment, one car and three levels; notes.txt is not counted.
    EXPECT_EQ(content.files_read, 5);
    EXPECT_EQ(content.environments.size(), 1u);
    EXPECT_EQ(content.cars.size(), 1u);
    ASSERT_NE(content.level(1, 1), nullptr);
    EXPECT_TRUE(content.level(1, 1)->file.ends_with("levels/normal/level_01.json"));
    // Normal and ramp both have a level 1: numbers need to be unique only within one mode.
    EXPECT_NE(content.level(2, 1), nullptr);
    EXPECT_NE(content.level(3, 2), nullptr);
    EXPECT_EQ(content.level(3, 1), nullptr);
    // Modes run from 1 to 3, and asking for one outside that range gives null like any level that
    // is not there.
    EXPECT_EQ(content.level(0, 1), nullptr);
    EXPECT_EQ(content.level(4, 1), nullptr);
}

TEST_F(LoadContentTest, BrokenLevelIsLeftOutAndTheRestLoads) {
    write_level("levels/normal/level_01.json", 1, 1);
    write("levels/normal/level_02.json", "{\"mode\": 1, \"number\": 2,");
    write_level("levels/normal/level_03.json", 1, 3);
    const Content content = load_content(dir);
    // One broken file gives exactly one problem, with no follow-up for the level that is now
    // absent.
    ASSERT_EQ(content.problems.size(), 1u) << listed(content);
    EXPECT_TRUE(content.problems[0].file.ends_with("level_02.json"));
    EXPECT_NE(content.problems[0].reason.find("not valid JSON"), std::string::npos);
    EXPECT_NE(content.level(1, 1), nullptr);
    EXPECT_EQ(content.level(1, 2), nullptr);
    EXPECT_NE(content.level(1, 3), nullptr);
    // The broken file is counted too: two files from the fixture and three levels.
    EXPECT_EQ(content.files_read, 5);
}

// A race reads its own level's and environment's files and leaves the others alone; when one of
// them is broken, missing or holds another number, everything is read, so the race says what it
// always said.
TEST_F(LoadContentTest, ARaceReadsItsOwnLevelOrEverything) {
    // With the fixture's two files this makes eight: the environment and car, four normal levels,
    // one more environment and one ramp level. The checks below tell a full read from a narrow one
    // by that count.
    write_level("levels/normal/level_01.json", 1, 1);
    write("levels/normal/level_02.json", "{\"mode\": 1, \"number\": 2,");
    write_level("levels/normal/level_03.json", 1, 4);  // named for 3, holds 4
    write_level("levels/normal/level_05.json", 1, 5, /*env=*/2);
    json other_environment = test::sample_environment();
    other_environment["number"] = 3;
    write("environments/env_2.json", other_environment.dump());  // named for 2, holds 3
    write_level("levels/ramp/level_01.json", 2, 1);

    const Content own = load_race_content(dir, 1, 1);
    // level_02.json is broken, so an empty list shows that the race for level 1 did not look at
    // it.
    EXPECT_TRUE(own.problems.empty()) << listed(own);
    EXPECT_EQ(own.files_read, 3);  // the level, its environment, the car
    EXPECT_NE(own.level(1, 1), nullptr);
    EXPECT_EQ(own.level(2, 1), nullptr);
    EXPECT_TRUE(own.missing.empty());

    struct Case {
        int mode, number;
        const char* why;
    };
    // Each pair makes the narrow read fail in its own way. For level 5, for instance, the level
    // file is good and asks for environment 2, but env_2.json holds number 3.
    for (const Case& c : {Case{1, 2, "its file is broken"}, Case{1, 3, "its file holds level 4"},
                          Case{1, 5, "its environment's file holds another"},
                          Case{1, 9, "it has no file"}, Case{0, 1, "no such list"}}) {
        const Content whole = load_race_content(dir, c.mode, c.number);
        // Eight files read means that everything was loaded, and the broken level's problem is
        // reported again with it.
        EXPECT_EQ(whole.files_read, 8) << c.why;
        EXPECT_TRUE(has_problem(whole, "normal/level_02.json", "", "not valid JSON"))
            << c.why << "\n"
            << listed(whole);
        // The full read files a level under the number inside it, so level_03.json is found as
        // level 4.
        EXPECT_NE(whole.level(1, 4), nullptr) << c.why;
        EXPECT_NE(whole.level(2, 1), nullptr) << c.why;
    }
}

TEST_F(LoadContentTest, ChecksAcrossFiles) {
    write_level("levels/normal/level_01.json", 1, 1);
    // The problem must land on this file and not on the first one. In byte order its name does
    // come second, as '.' sorts before '_'.
    write_level("levels/normal/level_01_copy.json", 1, 1);     // the same number again
    write_level("levels/ramp/level_02.json", 1, 2);            // a normal level in the ramp list
    write_level("levels/pro/level_03.json", 3, 3, /*env=*/7);  // no such environment
    write("environments/env_1_again.json", test::sample_environment().dump());
    json car = test::sample_car();
    write("cars/car_1_again.json", car.dump());
    json level = test::sample_level();
    // This level is good apart from two references, to a car and to a model that do not exist.
    // Each gives its own problem, but neither takes the level out.
    level["mode"] = 3;
    level["number"] = 4;
    level["ai_cars"][0]["car"] = 9;
    level["props"][0]["model"] = "no_such_cone";
    write("levels/pro/level_04.json", level.dump());

    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "level_01_copy.json", "number", "already given"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "ramp/level_02.json", "mode", "is in levels/ramp (mode 2)"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "pro/level_03.json", "env", "environment 7 is not loaded"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "env_1_again.json", "number", "already given"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "car_1_again.json", "number", "already given"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "pro/level_04.json", "ai_cars[0].car", "car 9 is not loaded"))
        << listed(content);
    EXPECT_TRUE(has_problem(content, "pro/level_04.json", "props[0].model", "no model file"))
        << listed(content);
    // One each for the copied level, the misplaced level, the level without an environment, the
    // second environment and the second car, and two for level_04.json. The exact count shows that
    // no fault causes a further problem.
    EXPECT_EQ(content.problems.size(), 7u) << listed(content);
    EXPECT_NE(content.level(1, 1), nullptr) << "the first file with a number keeps it";
    // The misplaced level is found neither under the mode of its folder nor, on the next line,
    // under the mode it states.
    EXPECT_EQ(content.level(2, 2), nullptr);
    EXPECT_EQ(content.level(1, 2), nullptr);
    // A missing environment costs the whole level, unlike a missing car or prop model.
    EXPECT_EQ(content.level(3, 3), nullptr);
    EXPECT_NE(content.level(3, 4), nullptr) << "a computer car's missing car costs only that car";
}

// A computer car with an empty way is a problem of its level, said; the level plays without it.
TEST_F(LoadContentTest, AComputerCarWithNoWayPointsIsAProblemAndTheLevelStillPlays) {
    json level = test::sample_level();
    // The second computer car is a copy of the good one, so the empty way point list set next is
    // its only difference.
    level["ai_cars"].push_back(level["ai_cars"][0]);
    level["ai_cars"][1]["way_points"] = json::array();
    write("levels/normal/level_01.json", level.dump());

    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "normal/level_01.json", "ai_cars[1].way_points",
                            "computer car is left out"))
        << listed(content);
    EXPECT_EQ(content.problems.size(), 1u) << listed(content);
    // Found under 4, the sample's own number, although the file is named level_01.json.
    ASSERT_NE(content.level(1, 4), nullptr);
    // Both cars stay in the loaded data; it is build_ai_cars that leaves out the one that cannot
    // drive.
    EXPECT_EQ(content.level(1, 4)->ai_cars.size(), 2u);
    // The race builds the one that can drive and says why the other is missing.
    Log::clear();
    Engine engine({.fixed_step = true});
    SceneNode* root = engine.create_node("level");
    // Two cars in the data and one built. The log line checked next counts from 0, so "computer
    // car 1" is the second.
    EXPECT_EQ(build_ai_cars(*root, *content.level(1, 4), content.cars).size(), 1u);
    EXPECT_TRUE(Log::contains(content.level(1, 4)->file +
                              ": computer car 1 has no way points and is left out"));

    std::ostringstream out;
    EXPECT_EQ(check_content(dir, out), 1);
    EXPECT_NE(out.str().find("level_01.json: ai_cars[1].way_points: has no point"),
              std::string::npos)
        << out.str();
}

TEST_F(LoadContentTest, OversizeFileIsNotRead) {
    write_level("levels/normal/level_01.json", 1, 1);
    // 2 << 20 is 2,097,152 bytes, which must stay above the size limit for this test to mean
    // anything. Spaces alone are not valid JSON either, so getting "at most" as the reason shows
    // that the size is judged first.
    write("levels/normal/level_02.json", std::string(2 << 20, ' '));
    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "level_02.json", "", "at most")) << listed(content);
    EXPECT_NE(content.level(1, 1), nullptr);
}

TEST_F(LoadContentTest, MissingFoldersAreProblemsNotCrashes) {
    const Content missing = load_content(dir / "nowhere");
    // One problem for each expected folder: cars, environments and the three level lists.
    EXPECT_EQ(missing.problems.size(), 5u) << listed(missing);
    EXPECT_TRUE(has_problem(missing, "nowhere/cars", "", "folder is missing")) << listed(missing);
    EXPECT_EQ(missing.files_read, 0);

    fs::remove_all(dir / "levels" / "pro");
    // A plain file now has the folder's name, so a check that the path merely exists would pass;
    // it has to be reported as a missing folder.
    write("levels/pro", "a file where a folder should be");
    const Content partial = load_content(dir);
    EXPECT_TRUE(has_problem(partial, "levels/pro", "", "folder is missing")) << listed(partial);
    // The fixture's car still loads, so one bad folder does not stop the others from being read.
    EXPECT_EQ(partial.cars.size(), 1u);
}

TEST_F(LoadContentTest, KeyGivenTwiceIsAProblemOfItsOwnFile) {
    // The second "number" would win and clash with car_1.json, which has done nothing wrong.
    const std::string car_2 = test::sample_car().dump();
    // substr(1) drops the sample's opening brace, so the text begins with {"number":2, and the
    // sample's own "number":1 follows later in the same object.
    write("cars/car_2.json", "{\"number\":2," + car_2.substr(1));
    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "cars/car_2.json", "number", "duplicate key"))
        << listed(content);
    // Exactly one problem means that car_2.json was refused for the duplicate key and was not also
    // compared with car 1.
    EXPECT_EQ(content.problems.size(), 1u) << listed(content);
    EXPECT_EQ(content.cars.size(), 1u);
}

TEST_F(LoadContentTest, BytesAfterTheObjectAreAProblemEvenBehindAZeroByte) {
    // The length is spelled out because the literal begins with a zero byte; without it nothing
    // would be appended and the file would be good.
    write("cars/car_2.json", test::sample_car().dump() + std::string("\0 garbage {{{", 13));
    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "cars/car_2.json", "", "zero byte")) << listed(content);
    EXPECT_EQ(content.problems.size(), 1u) << listed(content);
}

TEST_F(LoadContentTest, UnreadableEntriesAreProblemsOfTheirOwn) {
    write_level("levels/normal/level_01.json", 1, 1);
    // The target is resolved from the link's own folder, so the link points at itself.
    fs::create_symlink("level_04.json", dir / "levels/normal/level_04.json");  // a loop
    fs::create_symlink(dir / "nowhere.json", dir / "levels/normal/level_05.json");
    // A FIFO opened for reading waits for a writer for ever: it must never be opened.
    ASSERT_EQ(mkfifo((dir / "levels/normal/level_06.json").c_str(), 0600), 0);
    // A folder whose name ends in .json: the name alone does not make an entry a file.
    fs::create_directory(dir / "levels/normal/level_07.json");
    fs::create_symlink("car_1.json", dir / "cars/car_9.json");  // a good link is read as its file

    const Content content = load_content(dir);
    EXPECT_TRUE(has_problem(content, "level_04.json", "", "cannot read")) << listed(content);
    EXPECT_TRUE(has_problem(content, "level_05.json", "", "links to nothing")) << listed(content);
    EXPECT_TRUE(has_problem(content, "level_06.json", "", "not a file")) << listed(content);
    EXPECT_TRUE(has_problem(content, "level_07.json", "", "not a file")) << listed(content);
    // The link leads to car_1.json, which holds number 1, so the duplicate shows that it was
    // followed and read.
    EXPECT_TRUE(has_problem(content, "car_9.json", "number", "already given")) << listed(content);
    EXPECT_EQ(content.problems.size(), 5u) << listed(content);
    EXPECT_NE(content.level(1, 1), nullptr);
    // The environment, two car entries and five level entries. The four that could not be read are
    // counted as well, even the FIFO that is not opened.
    EXPECT_EQ(content.files_read, 8);
}

TEST_F(LoadContentTest, SaysWhenNothingIsLeftToRace) {
    // generic_string writes forward slashes, and the texts are compared whole, so the wording and
    // the path must both match.
    const std::string no_car = "no playable car in " + (dir / "cars").generic_string();
    const std::string no_level = "no playable level in " + (dir / "levels").generic_string();
    struct Case {
        const char* what;
        // Gets the folder as an argument and runs after a playable level and car have been
        // written, so each case only has to say what it takes away or moves.
        std::function<void(const fs::path&)> change;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"a car and a level", [](const fs::path&) {}, {}},
        {"no car files", [](const fs::path& d) { fs::remove(d / "cars/car_1.json"); }, {no_car}},
        {"the only car refused",
         [](const fs::path& d) { std::ofstream(d / "cars/car_1.json") << "{"; },
         {no_car}},
        {"no level files",
         [](const fs::path& d) { fs::remove(d / "levels/normal/level_01.json"); },
         {no_level}},
        {"a level in the pro list only",
         [](const fs::path& d) {
             fs::rename(d / "levels/normal/level_01.json", d / "levels/pro/level_01.json");
             // The stream is a temporary and is closed at the end of this statement, before the
             // same file is opened for writing below.
             json level = json::parse(std::ifstream(d / "levels/pro/level_01.json"));
             // Without this the moved level would still say mode 1, be refused for lying in the
             // wrong folder, and leave no level to race.
             level["mode"] = 3;
             std::ofstream(d / "levels/pro/level_01.json") << level.dump();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left behind, such as the level moved to the pro list, so
        // that the cases do not depend on their order. The ramp folder is left alone because no
        // case writes there.
        for (const char* folder : {"cars", "levels/normal", "levels/pro"})
            for (const auto& entry : fs::directory_iterator(dir / folder))
                fs::remove(entry.path());
        json level = test::sample_level();
        level["mode"] = 1;
        level.erase("ai_cars");  // a level of its own, needing no car
        write("levels/normal/level_01.json", level.dump());
        write("cars/car_1.json", test::sample_car().dump());
        c.change(dir);
        const Content content = load_content(dir);
        // The whole list is compared. A single level in the pro list is enough for it to be empty,
        // as one playable level in any of the lists will do.
        EXPECT_EQ(content.missing, c.missing) << listed(content);
    }
}

TEST_F(LoadContentTest, ModelsAreOptionalButPropTemplatesMustBeThereAndBrokenOnesAreProblems) {
    write_level("levels/normal/level_01.json", 1, 1);
    // No data/models at all: the car, the arch, the gate and the pad are drawn as shapes.
    {
        const Content content = load_content(dir);
        EXPECT_TRUE(content.problems.empty()) << listed(content);
        // at() looks the car up by its number and throws when it is absent, so a car that failed
        // to load cannot pass for one without a model.
        EXPECT_FALSE(content.cars.at(1).model);
        EXPECT_FALSE(content.environments.at(1).finish_arch);
        EXPECT_FALSE(content.checkpoint_gate);
    }
    fs::create_directories(dir / "models");
    // A real model from the project's data folder, so the check for "wheel_rear_left" below
    // depends on that file having a part of this name.
    fs::copy_file(fs::path(VK_SOURCE_DATA_DIR) / "models" / "car_1.glb", dir / "models/car_1.glb");
    fs::copy_file(fs::path(VK_SOURCE_DATA_DIR) / "models" / "rock.glb", dir / "models/rock.glb");
    // The file exists but cannot be read, so the gate is set after loading and fails only when it
    // is asked for its model.
    write("models/checkpoint_gate.glb", "glTF broken");
    json env = test::sample_environment();
    // A marker is [id, x, y, z, yaw, scale]: the first places template 0 at (30, -22, 10), turned
    // by 45, at scale 1. The second has id 5, although there are only two templates.
    env["props"] = {{"templates", {"rock", "no_such_tree"}},
                    {"markers", {{0, 30, -22, 10, 45, 1}, {5, 40, -22, 10, 0, 2}}}};
    write("environments/env_1.json", env.dump());
    const Content content = load_content(dir);
    ASSERT_TRUE(content.cars.at(1).model);
    ASSERT_NE(content.cars.at(1).model->get(), nullptr);
    EXPECT_NE(content.cars.at(1).model->get()->find_part("wheel_rear_left"), nullptr);
    // A broken file is met when first shown: it says so once and shows nothing.
    Log::clear();
    ASSERT_TRUE(content.checkpoint_gate);
    EXPECT_EQ(content.checkpoint_gate->get(), nullptr);
    // Asked a second time so that the count of one log line below shows that the failure is not
    // logged again.
    EXPECT_EQ(content.checkpoint_gate->get(), nullptr);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("models/checkpoint_gate.glb: is not a readable glTF"),
              std::string::npos);
    std::ostringstream listing;
    // Both the missing template and the broken gate are wrong here and the result is still 1, so
    // it tells that something is wrong and not how many things are.
    EXPECT_EQ(check_content(dir, listing), 1);
    EXPECT_NE(listing.str().find("checkpoint_gate.glb: is not a readable glTF"), std::string::npos)
        << listing.str();
    const EnvironmentData& loaded = content.environments.at(1);
    // The missing template keeps an empty slot, so marker ids still match positions in the list;
    // dropping it would shift every template after it.
    ASSERT_EQ(loaded.prop_models.size(), 2u);
    EXPECT_TRUE(loaded.prop_models[0]);
    EXPECT_FALSE(loaded.prop_models[1]);
    EXPECT_TRUE(
        has_problem(content, "environments/env_1.json", "props.templates[1]", "no model file"))
        << listed(content);
    ASSERT_EQ(loaded.prop_markers.size(), 2u);
    EXPECT_EQ(loaded.prop_markers[1].id, 5);  // past the templates: the spawner skips it
    // The one scale number of a marker is used for all three axes, and its yaw, checked next,
    // becomes the rotation about y.
    EXPECT_EQ(loaded.prop_markers[1].scale, glm::vec3(2.0f));
    EXPECT_EQ(loaded.prop_markers[0].pose.rotation, glm::vec3(0, 45, 0));
    EXPECT_EQ(loaded.prop_markers[0].pose.position, glm::vec3(30, -22, 10));
}

}  // namespace
}  // namespace vk
