// The language manager, the texts that follow it and the carousel: first start, look-ups in a
// release and a debug build, a change without and with a reload, the shaped language, bad files,
// a second manager, and the carousel's wrap-around and swipes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/text_shaper.h"
#include "engine/ui/set_language.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "menus/language_selection.h"
#include "platform/pugixml_reader.h"
#include "race_ui/langauge_changer_ui_text.h"
#include "state/language_changer_manager.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Marks what it was given, so a test sees which texts went through it.
struct MarkingShaper : TextShaper {
    std::string shape_right_to_left(std::string_view text) override {
        return "rtl(" + std::string(text) + ")";
    }
};

std::string table(int id, const std::string& entries) {
    return "<Language ID=\"" + std::to_string(id) + "\" LANG=\"L" + std::to_string(id) + "\">" +
           entries + "</Language>";
}

// Each test gets real language files in its own temporary folder and an engine whose services
// point at the fixture's members. Table 2 has no "home" entry, and 4.xml is listed in files but
// not written here, so a test that needs it writes it first.
struct LanguageTest : ::testing::Test {
    LanguageTest() {
        Log::clear();
        // The folder has to exist before the first write, since an ofstream does not create
        // directories and write() does not check that the file opened.
        fs::create_directories(folder);
        write("1.xml", table(1, R"(<Text key="play">PLAY</Text><Text key="home">HOME</Text>)"));
        write("2.xml", table(2, R"(<Text key="play">JUGAR</Text>)"));
        write("3.xml", table(3, R"(<Text key="play">JOUER</Text><Text key="home">ACCUEIL</Text>)"));
        write("5.xml", table(5, R"(<Text key="play">العب</Text>)"));
        engine.services().prefs = &prefs;
        engine.services().xml = &reader;
        engine.services().shaper = &shaper;
        // The builder runs at every load of "menu", so loading that scene twice brings a second
        // manager.
        engine.register_scene("menu", [this](Scene& scene) {
            SceneNode* node = scene.create_node("manager");
            node->add_script<Language_Changer_Manager>()->languageFiles = files;
            SceneNode* label = scene.create_node("play_label");
            label->add_script<Text>("play");
            label->add_script<Langauge_Changer_UI_Text>();
        });
        // This scene has a label but no manager, so its text can only come from a manager that
        // outlived the "menu" scene.
        engine.register_scene("plain", [](Scene& scene) {
            SceneNode* label = scene.create_node("home_label");
            label->add_script<Text>("home");
            label->add_script<Langauge_Changer_UI_Text>();
        });
    }
    ~LanguageTest() override { fs::remove_all(folder); }

    // Binary mode puts the bytes on disk exactly as given, which the encoding tests depend on. The
    // temporary stream closes at the end of the statement, so the file is complete before a reader
    // opens it, and an existing file is replaced.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Loads a scene and runs exactly one frame. The second-manager test counts on that number: it
    // checks what holds within this frame, then runs another one itself.
    void load(const char* scene) {
        engine.load_scene(scene);
        engine.run_frame();
    }
    Language_Changer_Manager* manager() { return Language_Changer_Manager::Instance(); }
    // A missing node reads as "(none)", so the comparison fails with a readable value. A node that
    // is found must carry a Text, because the script is used without a check.
    std::string shown(const char* node) {
        SceneNode* found = engine.find_by_name(node);
        return found ? found->get_script<Text>()->text : "(none)";
    }

    // The process id keeps test programs running at the same time out of each other's folder. It
    // is declared before reader, which is initialised from it.
    fs::path folder = fs::temp_directory_path() / ("vk_languages_" + std::to_string(getpid()));
    // The position is the language number: files[3] is "3.xml".
    std::vector<std::string> files = {"", "1.xml", "2.xml", "3.xml", "4.xml", "5.xml"};
    MemoryPrefStore prefs;
    PugiXmlReader reader{folder};
    MarkingShaper shaper;
    // Declared last and so destroyed first: the services hold plain pointers to prefs, reader and
    // shaper, which must still exist while the engine shuts down.
    Engine engine{{.fixed_step = true}};
};

TEST_F(LanguageTest, FirstStartLoadsTheFirstLanguageAndTextsShowIt) {
    load("menu");
    ASSERT_TRUE(manager());
    EXPECT_EQ(manager()->Current_Language_Number, 1);
    // Only the chosen language's file is loaded, not the whole list, so the dictionary has one
    // name.
    EXPECT_EQ(manager()->lang_dictionary, (LanguageNames{{1, "L1"}}));
    EXPECT_EQ(shown("play_label"), "PLAY");
    // Nothing is stored on a first start, and that must not be reported like a stored number
    // without a file.
    EXPECT_FALSE(Log::contains("language 1 has no language file"));
}

TEST_F(LanguageTest, AStoredNumberWithNoFileShowsTheFirstLanguageAndIsRewritten) {
    // 99 and 9 lie past the six listed files, 0 and -2 below the first language. Each round loads
    // the scene again, and the checks fall in the one frame in which the newest manager answers.
    for (int stored : {99, 9, 0, -2}) {
        prefs.set_int(keys::language_selected, stored);
        Log::clear();
        load("menu");
        EXPECT_EQ(manager()->Current_Language_Number, 1) << stored;
        EXPECT_EQ(shown("play_label"), "PLAY") << stored;
        EXPECT_EQ(prefs.get_int(keys::language_selected), 1) << stored;
        EXPECT_TRUE(Log::contains("language " + std::to_string(stored) +
                                  " has no language file; language 1 is shown instead"))
            << stored;
    }
}

TEST_F(LanguageTest, AMissingKeyIsTheKeyInAReleaseBuildAndUndefinedInADebugBuild) {
    prefs.set_int(keys::language_selected, 3);
    load("menu");
    const struct {
        bool debug;
        const char* key;
        const char* text;
    } cases[] = {{false, "play", "JOUER"},   {false, "Play", "Play"}, {false, "", ""},
                 {false, "nope", "nope"},    {true, "play", "JOUER"}, {true, "Play", "Undefined"},
                 {true, "nope", "Undefined"}};
    for (const auto& c : cases) {
        // The flag is switched under a manager that has already loaded its table, so the choice
        // between the key and "Undefined" is made at the look-up. "Play" fails where "play"
        // succeeds because keys are case-sensitive.
        engine.set_debug_build(c.debug);
        EXPECT_EQ(manager()->GetText(c.key), c.text) << c.key << " debug " << c.debug;
    }
}

TEST_F(LanguageTest, AfterAChangeEveryLookUpIsItsKeyUntilTheTablesAreLoadedAgain) {
    load("menu");
    // Only the stored number changes here. "play" and "home" are in both table 1 and table 3, so
    // getting the bare keys back shows that neither the old table nor the new one answers.
    prefs.set_int(keys::language_selected, 3);
    EXPECT_EQ(manager()->GetText("play"), "play");
    EXPECT_EQ(manager()->GetText("home"), "home");
    EXPECT_EQ(manager()->Current_Language_Number, 3);
    // This call loads the tables for the stored number; until then the manager already reports 3
    // but has no texts for it.
    manager()->language_has_been_changed();
    EXPECT_EQ(manager()->GetText("play"), "JOUER");
    // The texts take the new language when they next show.
    load("plain");
    EXPECT_EQ(shown("home_label"), "ACCUEIL");
}

TEST_F(LanguageTest, OnlyLanguageFiveGoesThroughTheShaper) {
    for (int number : {1, 2, 3, 5}) {
        prefs.set_int(keys::language_selected, number);
        // The number is stored first because both branches read it. Only the first round loads the
        // scene; later rounds reload the live manager, since another "menu" would bring a second
        // one.
        if (manager())
            manager()->language_has_been_changed();
        else
            load("menu");
        const std::string text = manager()->GetText("play");
        // rfind with position 0 is a starts-with test. Comparing it with number == 5 checks both
        // directions: 5 is shaped, and 1, 2 and 3 are not.
        EXPECT_EQ(text.rfind("rtl(", 0) == 0, number == 5) << number << ": " << text;
    }
    EXPECT_EQ(manager()->GetText("play"), "rtl(العب)");
    EXPECT_EQ(manager()->GetText("home"), "home");  // a missing key is not shaped
}

TEST_F(LanguageTest, ABadFileIsRefusedWithAMessageAndTheGameGoesOn) {
    // One byte over the reader's limit. The word "big" in the cases below stands for this text and
    // is swapped for it when the file is written.
    const std::string big(XmlReader::kMaxFileBytes + 1, ' ');
    const struct {
        const char* file_text;  // nullptr: no file
        int number;
        const char* message_part;
        const char* play;  // what "play" looks up to afterwards
    } cases[] = {
        {nullptr, 4, "cannot read", "play"},
        {"<Language ID=\"4\" LANG=\"x\"><Text key=\"play\">", 4, "not well-formed", "play"},
        {"big", 4, "larger than", "play"},
        {"<Language ID=\"4\" LANG=\"x\"><Text key=\"play\">SPIELEN</Text><Text>?</Text></Language>",
         4, "has no key", "SPIELEN"},
        {"<Language ID=\"four\" LANG=\"x\"><Text key=\"play\">SPIELEN</Text></Language>", 4,
         "not a whole number", "play"},
    };
    load("menu");
    for (const auto& c : cases) {
        Log::clear();
        // Without this the previous round's file would still be there for a case that wants none.
        // Removing a file that does not exist is no error.
        fs::remove(folder / "4.xml");
        if (c.file_text) write("4.xml", std::string(c.file_text) == "big" ? big : c.file_text);
        prefs.set_int(keys::language_selected, c.number);
        manager()->language_has_been_changed();
        bool said = false;
        // The message must come at error level; the same words in a milder line do not count.
        for (const LogLine& line : Log::lines())
            said |= line.level == LogLevel::Error &&
                    line.text.find(c.message_part) != std::string::npos;
        EXPECT_TRUE(said) << c.message_part;
        // The case with the keyless entry still finds SPIELEN, because that entry was read before
        // the fault stopped the load. The other cases load no entry at all, so the look-up falls
        // back to the key.
        EXPECT_EQ(manager()->GetText("play"), c.play) << c.message_part;
        engine.run_frame();
    }
    // Back to a good file, everything works again.
    prefs.set_int(keys::language_selected, 3);
    // The same manager recovers, so a failed load leaves nothing behind that blocks the next one.
    manager()->language_has_been_changed();
    EXPECT_EQ(manager()->GetText("play"), "JOUER");
}

// The bytes of a language file as its declaration says: an Arabic entry with one bad byte shows
// its key (not a row of unknown letters) with a warning naming the file and line; a Latin-1 file
// reads as its letters; an encoding the game does not read refuses the file, named with its line.
TEST_F(LanguageTest, BadBytesCostTheirEntryAndTheDeclaredEncodingIsRead) {
    write("5.xml", table(5,
                         "<Text key=\"play\">\xD8\xA7\xD9\x84\xD8\xB9\xD8</Text>\n"
                         "<Text key=\"home\">\xD8\xA7\xD9\x84\xD8\xB9</Text>"));
    prefs.set_int(keys::language_selected, 5);
    load("menu");
    // The fallback key comes back without "rtl(", although language 5 is shaped.
    EXPECT_EQ(manager()->GetText("play"), "play");
    EXPECT_EQ(manager()->GetText("home"), "rtl(\xD8\xA7\xD9\x84\xD8\xB9)");
    EXPECT_TRUE(
        Log::contains("language file 5.xml: line 1: the text of \"play\" is not valid "
                      "UTF-8; its key is shown instead"));
    engine.set_debug_build(true);
    EXPECT_EQ(manager()->GetText("play"), "Undefined");  // as a missing key does
    // Switched back because the KOI8-R check further down expects the key, and a debug build would
    // answer "Undefined".
    engine.set_debug_build(false);

    // \xDC is the Latin-1 letter U+00DC, which is \xC3\x9C in UTF-8. The literal is split after it
    // because B and E are hex digits and would be read as part of the escape.
    const std::string german = table(4,
                                     "\n<Text key=\"play\">SPIELEN \xDC"
                                     "BER</Text>");
    write("4.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + german);
    prefs.set_int(keys::language_selected, 4);
    manager()->language_has_been_changed();
    EXPECT_EQ(manager()->GetText("play"),
              "SPIELEN \xC3\x9C"
              "BER");

    Log::clear();
    write("4.xml", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + german);
    manager()->language_has_been_changed();
    EXPECT_EQ(manager()->GetText("play"), "play");
    bool said = false;
    // File, line and encoding must all stand in one error line, not be spread over several.
    for (const LogLine& line : Log::lines())
        said |= line.level == LogLevel::Error &&
                line.text.find("4.xml: line 1:") != std::string::npos &&
                line.text.find("KOI8-R") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(LanguageTest, ASecondManagerAnswersForItsFirstFrameThenNoManagerIsLive) {
    load("menu");
    Language_Changer_Manager* kept = manager();
    // A different language for the second manager makes it visible which of the two answers.
    prefs.set_int(keys::language_selected, 3);
    load("menu");  // the new scene brings a second manager, which loads language 3
    EXPECT_EQ(shown("play_label"), "JOUER");
    EXPECT_NE(manager(), kept);
    engine.run_frame();  // the frame the copy was made in ends
    EXPECT_EQ(manager(), nullptr);
    EXPECT_TRUE(run_state().language_manager.objCreated);
    // The kept one stays, still with the first language's table.
    auto kept_managers = engine.find_scripts<Language_Changer_Manager>();
    // An assert, because front() on an empty list would be undefined.
    ASSERT_EQ(kept_managers.size(), 1u);
    EXPECT_EQ(kept_managers.front(), kept);
    // With no live manager texts keep what they say.
    load("plain");
    EXPECT_EQ(shown("home_label"), "home");
}

TEST_F(LanguageTest, ATextTakesItsKeyOnceAndLooksItUpAtEveryActivation) {
    load("menu");
    SceneNode* label = engine.find_by_name("play_label");
    auto* follower = label->get_script<Langauge_Changer_UI_Text>();
    EXPECT_EQ(follower->temp, "play");
    EXPECT_TRUE(follower->save_orignal_word);
    // The label is off while the language changes, so the new text can only come from the look-up
    // made when it is switched on again.
    label->set_active(false);
    prefs.set_int(keys::language_selected, 2);
    manager()->language_has_been_changed();
    label->set_active(true);
    EXPECT_EQ(label->get_script<Text>()->text, "JUGAR");
    // Had it taken its key again from the shown text, temp would now be "PLAY", which no table
    // has.
    EXPECT_EQ(follower->temp, "play");
}

// --- the carousel ---

struct CarouselTest : LanguageTest {
    CarouselTest() {
        engine.register_scene("carousel", [this](Scene& scene) {
            SceneNode* root = scene.create_node("languages_panel");
            // The panel starts closed, so opening it is a step of each test and the stored number
            // can be set beforehand.
            root->set_active(false);
            carousel = root->add_script<language_selection>();
            // The button's index is its language number, and "code3" tells that button 3's
            // SetLanguage was the one applied. Button 0 exists, but the arrows never stop on it.
            for (int number = 0; number < 6; ++number) {
                SceneNode* button = root->create_child("language_" + std::to_string(number));
                button->add_script<SetLanguage>()->language_code = "code" + std::to_string(number);
                carousel->langauge_btns.emplace_back(button);
            }
        });
        load("carousel");
    }
    void open() {
        carousel->node().set_active(true);
        engine.run_frame();
    }
    // Gives -1 when no button is shown. A second shown button fails the test here, and the later
    // index is returned.
    int shown_button() {
        int shown = -1;
        for (size_t i = 0; i < carousel->langauge_btns.size(); ++i)
            if (carousel->langauge_btns[i]->active_self()) {
                EXPECT_EQ(shown, -1) << "two buttons shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }

    language_selection* carousel = nullptr;
};

TEST_F(CarouselTest, OpeningOnFirstStartWritesOneAndShowsItsButton) {
    open();
    EXPECT_EQ(prefs.get_int(keys::language_selected), 1);
    EXPECT_EQ(shown_button(), 1);
    EXPECT_EQ(engine.services().localization->language(), "code1");
}

TEST_F(CarouselTest, AStoredNumberWithNoButtonShowsTheFirstLanguage) {
    prefs.set_int(keys::language_selected, 42);
    open();
    EXPECT_EQ(carousel->count, 1);
    EXPECT_EQ(shown_button(), 1);
    EXPECT_EQ(prefs.get_int(keys::language_selected), 1);
}

TEST_F(CarouselTest, ArrowsWrapRoundOneToFive) {
    const struct {
        int from;
        bool next;
        int to;
    } cases[] = {{1, true, 2},  {4, true, 5},  {5, true, 1},
                 {2, false, 1}, {1, false, 5}, {5, false, 4}};
    for (const auto& c : cases) {
        prefs.set_int(keys::language_selected, c.from);
        // Closing first makes open() a real activation, at which the carousel takes up the stored
        // number again.
        carousel->node().set_active(false);
        open();
        if (c.next)
            carousel->next_Store_btn_click();
        else
            carousel->prev_Store_btn_click();
        EXPECT_EQ(carousel->count, c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(prefs.get_int(keys::language_selected), c.to);
        EXPECT_EQ(shown_button(), c.to);
        EXPECT_EQ(engine.services().localization->language(), "code" + std::to_string(c.to));
    }
}

// Calls the carousel's swipe every frame, as the panel's touch event does.
struct SwipeReader : Script {
    Ref<language_selection> carousel;
    void every_frame() override {
        if (carousel) carousel->Swipe();
    }
};

TEST_F(CarouselTest, ALevelSwipeStepsTheLanguageAndASteepOneDoesNothing) {
    // A drag towards larger x logs "left swipe" and goes back from 3 to 2. The pairs 200,99 and
    // 200,116 lie on either side of the steepness limit: the vertical part is about 0.44 of the
    // drag's length in the first and just over 0.50 in the second.
    const struct {
        glm::vec2 drag;
        int to;  // from 3
        const char* line;
    } cases[] = {{{200, 0}, 2, "left swipe"},  {{-200, 0}, 4, "right swipe"},
                 {{200, 99}, 2, "left swipe"}, {{-200, -99}, 4, "right swipe"},
                 {{200, 116}, 3, nullptr},     {{-100, -100}, 3, nullptr},
                 {{0, 300}, 3, nullptr},       {{0, 0}, 3, nullptr}};
    // Added once, outside the loop; one more reader per round would read the same drag several
    // times.
    carousel->node().add_script<SwipeReader>()->carousel = carousel;
    UiInput& input = ui_input();
    for (const auto& c : cases) {
        Log::clear();
        prefs.set_int(keys::language_selected, 3);
        carousel->node().set_active(false);
        open();
        const glm::vec2 start{600, 300};
        // Press, move and release each get a frame of their own, so the reader sees every stage.
        // The extra frame at the end would expose a swipe that is counted twice.
        input.pointer_down(5, start);
        engine.run_frame();
        input.pointer_move(5, start + c.drag);
        engine.run_frame();
        input.pointer_up(5, start + c.drag);
        engine.run_frame();
        engine.run_frame();
        EXPECT_EQ(carousel->count, c.to) << c.drag.x << "," << c.drag.y;
        if (c.line) {
            EXPECT_TRUE(Log::contains(c.line)) << c.line;
        }
        EXPECT_FALSE(!c.line && (Log::contains("left swipe") || Log::contains("right swipe")));
    }
}

}  // namespace
}  // namespace vk
