// Content parsers: good files read back what they say; every kind of broken file is refused
// with the right file, field and reason, and nothing crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/physics_layers.h"
#include "scenes/content/content_parsers.h"
#include "tests/scenes/content/content_samples.h"

namespace vk {
namespace {

using nlohmann::json;

// The sample goes through text and back, so each value checked here is one written in
// sample_level(); a change there has to be made here too. List sizes are checked with ASSERT
// before an index is used, because indexing past the end of a vector is undefined behaviour and
// would not show as a plain failed check.
TEST(ContentParsers, SampleLevelReadsBack) {
    std::vector<ContentProblem> problems;
    auto level = parse_level(test::sample_level().dump(), "level.json", problems);
    // ASSERT leaves the test here when nothing came back, before level is dereferenced below. The
    // failure text looks at problems[0] only after checking that there is one.
    ASSERT_TRUE(level) << (problems.empty() ? "" : problems[0].message());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(level->file, "level.json");
    EXPECT_EQ(level->mode, 1);
    EXPECT_EQ(level->number, 4);
    EXPECT_EQ(level->env_num, 1);
    // Exact comparison works because small whole numbers such as 90 are held exactly in a float;
    // the colours further down are divided by 255 and need a tolerance.
    EXPECT_EQ(level->finish.position, glm::vec3(0, 0, 90));
    EXPECT_EQ(level->finish.rotation, glm::vec3(0));  // rotation may be left out
    ASSERT_EQ(level->pieces.size(), 4u);

    const PieceData& road = level->pieces[0];
    EXPECT_EQ(road.shape, MeshShape::Box);
    // The sample gives the road a tag but no layer, so the layer must follow from the tag
    // "Ground".
    EXPECT_EQ(road.layer, layers::Ground);
    EXPECT_FALSE(road.trigger);
    EXPECT_GT(road.colour.a, 0.0f) << "solid pieces are drawn even without a colour";

    EXPECT_EQ(level->pieces[1].shape, MeshShape::Wedge);
    // The first colour byte is 240, and 240 / 255 is about 0.941, which a float only approximates.
    EXPECT_NEAR(level->pieces[1].colour.r, 240 / 255.0f, 1e-6f);

    const PieceData& gate = level->pieces[2];
    // Nothing in the sample says that the gate is a trigger: the tag "checkPoint" alone has to
    // make it one and put it on the trigger layer.
    EXPECT_TRUE(gate.trigger);
    EXPECT_EQ(gate.layer, layers::Trigger);
    // A fourth colour number is the alpha, so 120 becomes about 0.47. The kicker's colour has
    // three numbers and leaves the alpha out.
    EXPECT_NEAR(gate.colour.a, 120 / 255.0f, 1e-6f);

    const PieceData& pit = level->pieces[3];
    EXPECT_TRUE(pit.trigger);
    EXPECT_EQ(pit.colour.a, 0.0f) << "a zone without a colour is invisible";

    ASSERT_EQ(level->boosters.size(), 1u);
    ASSERT_EQ(level->boosters[0].path.size(), 2u);
    // The second point is the one in the sample with a rotation, so this shows that a path point's
    // rotation is read and not left at zero.
    EXPECT_EQ(level->boosters[0].path[1].rotation, glm::vec3(-10, 0, 0));
    EXPECT_EQ(level->boosters[0].end.position, glm::vec3(0, 0, 40));
    ASSERT_EQ(level->ai_cars.size(), 1u);
    // Way points are bare [x, y, z] lists, while the points of a booster's path are objects with a
    // position and perhaps a rotation.
    EXPECT_EQ(level->ai_cars[0].way_points.size(), 1u);
    ASSERT_EQ(level->props.size(), 1u);
    EXPECT_EQ(level->props[0].shape, MeshShape::Cylinder);
    EXPECT_FLOAT_EQ(level->props[0].mass, 3.0f);
    ASSERT_EQ(level->cutscenes.size(), 1u);
    const CutsceneData& cutscene = level->cutscenes[0];
    EXPECT_EQ(cutscene.name, "hop_cutscene");
    EXPECT_EQ(cutscene.size, glm::vec3(12, 4, 2));
    ASSERT_EQ(cutscene.camera.size(), 2u);
    ASSERT_EQ(cutscene.car.size(), 3u);
    // 1.2 has no exact binary form, so it is compared within a few float steps; the whole-number
    // rotation below can be compared exactly.
    EXPECT_FLOAT_EQ(cutscene.car[1].time, 1.2f);
    EXPECT_EQ(cutscene.car[1].pose.rotation, glm::vec3(-8, 0, 0));
    EXPECT_EQ(cutscene.resume.position, glm::vec3(0, 1, 60));
}

// Both parsers add to the same problems list, so the check that it is empty after the car covers
// the environment as well.
TEST(ContentParsers, SampleEnvironmentAndCarReadBack) {
    std::vector<ContentProblem> problems;
    auto env = parse_environment(test::sample_environment().dump(), "env.json", problems);
    ASSERT_TRUE(env) << (problems.empty() ? "" : problems[0].message());
    EXPECT_EQ(env->fog_mode, FogMode::Linear);
    EXPECT_FLOAT_EQ(env->fog_start, -7.0f);
    EXPECT_FLOAT_EQ(env->fog_end, 129.0f);
    // The expected colour is built from the same three bytes with color_from_rgba8, and exact
    // equality means the parser has to arrive at the very same floats.
    EXPECT_EQ(env->fog_colour, color_from_rgba8(150, 186, 205));
    // The sample's direction (-0.3, -1, 0.4) has length sqrt(0.09 + 1 + 0.16), about 1.118, so a
    // length of 1 shows that the parser normalises it.
    EXPECT_NEAR(glm::length(env->sun_direction), 1.0f, 1e-5f);

    auto car = parse_car(test::sample_car().dump(), "car.json", problems);
    ASSERT_TRUE(car) << (problems.empty() ? "" : problems[0].message());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(car->name, "Test Runner");
    EXPECT_FLOAT_EQ(car->handling.engine_force, 6000.0f);
    // The sample car lists no wheels, so this driven wheel comes from the handling defaults.
    EXPECT_TRUE(car->handling.wheels[2].driven);
    EXPECT_TRUE(car->upgrades.empty()) << "a car without upgrades has no rows";

    json upgraded = test::sample_car();
    // One row with four prices and one with a single price of 0, which shows that a free upgrade
    // step is accepted.
    upgraded["upgrades"] = json::parse(R"([{"stat": "speed", "prices": [400, 800, 1600, 3200]},
                                           {"stat": "brakes", "prices": [0]}])");
    car = parse_car(upgraded.dump(), "car.json", problems);
    ASSERT_TRUE(car) << (problems.empty() ? "" : problems[0].message());
    ASSERT_EQ(car->upgrades.size(), 2u);
    EXPECT_EQ(car->upgrades[0].stat, "speed");
    // Each price buys one step up from level 1: four prices lead to level 5, and the single price
    // of the brakes row leads to level 2.
    EXPECT_EQ(car->upgrades[0].top_level(), 5);
    EXPECT_EQ(car->upgrades[0].prices[3], 3200);
    EXPECT_EQ(car->upgrades[1].top_level(), 2);
}

// Picks which of the three parsers a row of the table is given to; a new value needs its own case
// in the switch of the test that runs the table.
enum class Kind { Level, Environment, Car };

// One broken file and the problem it must cause. A row passes when a single problem has both the
// expected field and the expected part of the reason; further problems beside it are allowed.
struct BrokenCase {
    const char* what;
    Kind kind;
    // A callable and not a string, so a text is built when its row runs. The oversize one, for
    // example, is not made while the table is being initialised.
    std::function<std::string()> text;
    // Compared as a whole, with list indexes counted from 0, so "pieces[2].name" is the name of
    // the third piece.
    const char* field;   // expected in one of the problems
    // Looked for anywhere inside the reason, so the rest of a message can be reworded without
    // touching the row.
    const char* reason;  // a part of that problem's reason
};

// Every call starts from a fresh sample, so no row sees the change of another. The change is made
// on the json value before it is dumped, which keeps the text valid JSON and leaves only the
// content broken.
std::string level_with(std::function<void(json&)> change) {
    json level = test::sample_level();
    change(level);
    return level.dump();
}
std::string env_with(std::function<void(json&)> change) {
    json env = test::sample_environment();
    change(env);
    return env.dump();
}
// The changes use operator[] on a json that is not const, which adds a key that is not there yet.
// That is how rows give the sample car its "upgrades", a field it does not have.
std::string car_with(std::function<void(json&)> change) {
    json car = test::sample_car();
    change(car);
    return car.dump();
}
// The text with the first `from` replaced by `to`: for what a json value cannot hold, such as a
// key given twice.
std::string text_with(std::string text, const std::string& from, const std::string& to) {
    // When `from` is not found the text comes back unchanged. The row using it then fails, because
    // the untouched sample parses, so a pattern that no longer fits the sample does not go
    // unnoticed.
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Texts with a zero byte inside are given an explicit length, since a string made from a plain
// literal would end at the first zero: "\0 garbage {{{" would be empty and not 13 bytes long. Rows
// that search the dumped sample rely on dump() without an indent, which writes no spaces after
// colons or commas.
const BrokenCase kBrokenCases[] = {
    // The file as a whole.
    {"bad syntax", Kind::Level, [] { return std::string("{\"mode\": 1,\n \"number\": }"); }, "",
     "line 2"},
    {"empty file", Kind::Car, [] { return std::string(); }, "", "not valid JSON"},
    {"not an object", Kind::Environment, [] { return std::string("[1, 2]"); }, "",
     "must be a JSON object"},
    {"NaN literal", Kind::Level, [] { return std::string(R"({"mode": NaN})"); }, "",
     "not valid JSON"},
    {"oversize file", Kind::Level,
     [] { return "{\"name\": \"" + std::string(kMaxContentFileBytes, 'x') + "\"}"; }, "",
     "at most"},
    {"nested too deep", Kind::Car, [] { return std::string(10000, '[') + std::string(10000, ']'); },
     "", "nested"},
    {"binary garbage", Kind::Environment, [] { return std::string("\x00\xff\xfe{\"", 6); }, "",
     "not valid JSON"},
    {"garbage after the object", Kind::Car, [] { return test::sample_car().dump() + " {{{"; }, "",
     "not valid JSON"},
    {"garbage after a zero byte", Kind::Car,
     [] { return test::sample_car().dump() + std::string("\0 garbage {{{", 13); }, "",
     "zero byte at line 1"},
    {"zero byte inside a name", Kind::Level,
     [] { return text_with(test::sample_level().dump(), "Test Hop", std::string("Test\0Hop", 8)); },
     "", "zero byte"},
    {"key given twice", Kind::Car,
     [] { return text_with(test::sample_car().dump(), "{", "{\"number\":2,"); }, "number",
     "duplicate key"},
    {"key given twice deep in a list", Kind::Level,
     [] {
         // The pattern has no space after the colon, as dump() writes it, and includes the value
         // "gate" so that it hits the third piece and not another name. That piece is index 2 in
         // the expected field.
         return text_with(test::sample_level().dump(), "\"name\":\"gate\"",
                          "\"name\":\"gate\",\"name\":\"gate_2\"");
     },
     "pieces[2].name", "duplicate key"},
    {"key given twice in a nested object", Kind::Environment,
     [] {
         // The new pair goes in front of the old one, giving "intensity":2,"intensity":1.1. The
         // sample has this key once, inside "sun", so the problem must carry the nested path.
         return text_with(test::sample_environment().dump(),
                          "\"intensity\":", "\"intensity\":2,\"intensity\":");
     },
     "sun.intensity", "duplicate key"},

    // Levels.
    {"missing field", Kind::Level, [] { return level_with([](json& l) { l.erase("finish"); }); },
     "finish", "is missing"},
    {"wrong type", Kind::Level, [] { return level_with([](json& l) { l["number"] = "four"; }); },
     "number", "must be a whole number, not text"},
    {"fraction for a whole number", Kind::Level,
     [] { return level_with([](json& l) { l["number"] = 2.5; }); }, "number", "a fraction"},
    {"number out of range", Kind::Level,
     [] { return level_with([](json& l) { l["number"] = 28; }); }, "number", "from 1 to 27"},
    {"huge whole number", Kind::Level,
     [] { return level_with([](json& l) { l["mode"] = 18446744073709551615ull; }); }, "mode",
     "from 1 to 3"},
    {"huge coordinate", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][0]["position"][1] = 1e300; }); },
     "pieces[0].position[1]", "must be from"},
    {"overflowing number", Kind::Level,
     [] {
         std::string text = test::sample_level().dump();
         // Edited as text because 1e999 is beyond the range of a double, so a json value could not
         // carry it into the dump. The 11 characters replaced are the road's position exactly as
         // dumped; if that position changes in the sample, this pattern has to follow, because the
         // result of find is used without a check.
         text.replace(text.find("[0,-0.5,40]"), 11, "[0,1e999,40]");
         return text;
     },
     "", "number overflow"},
    {"start not an object", Kind::Level,
     [] { return level_with([](json& l) { l["start"] = "here"; }); }, "start", "must be an object"},
    {"size not above 0", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][1]["size"][2] = 0; }); }, "pieces[1].size",
     "above 0"},
    {"size too short", Kind::Level,
     [] { return level_with([](json& l) {
              // A list of plain numbers in braces becomes a JSON array, here one number short of a
              // size.
              l["pieces"][1]["size"] = {1, 2};
          }); }, "pieces[1].size",
     "3 numbers"},
    {"unknown shape", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][0]["shape"] = "torus"; }); },
     "pieces[0].shape", "not a piece shape"},
    {"unknown tag", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][0]["tag"] = "Lava"; }); }, "pieces[0].tag",
     "not a piece tag"},
    {"zone that is not a trigger", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][2]["trigger"] = false; }); },
     "pieces[2].trigger", "always a trigger"},
    {"layer out of range", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][0]["layer"] = 32; }); }, "pieces[0].layer",
     "from 0 to 31"},
    {"colour out of range", Kind::Level,
     [] { return level_with([](json& l) {
              // 256 is the first value past a byte. The other two numbers are good, so the problem
              // must name entry 0 and not the whole colour.
              l["pieces"][1]["colour"] = {256, 0, 0};
          }); },
     "pieces[1].colour[0]", "0 to 255"},
    {"misspelt field", Kind::Level,
     [] { return level_with([](json& l) {
              // The kicker keeps its correct "colour", so the extra key is the only thing wrong:
              // an unknown field is refused and not skipped.
              l["pieces"][1]["color"] = {1, 2, 3};
          }); },
     "pieces[1].color", "not a field"},
    {"piece not an object", Kind::Level,
     [] { return level_with([](json& l) { l["pieces"][1] = 7; }); }, "pieces[1]",
     "must be an object"},
    {"env out of range", Kind::Level, [] { return level_with([](json& l) { l["env"] = 100; }); },
     "env", "from 0 to 99"},
    {"no lose zone", Kind::Level, [] { return level_with([](json& l) { l["pieces"].erase(3); }); },
     "pieces", "no \"lose\""},
    {"no ground", Kind::Level,
     [] {
         return level_with([](json& l) {
             // The road and the kicker are both tagged "Ground", so both must be changed for the
             // level to have no ground left. The loop takes each piece by reference; on copies the
             // level would stay as it was.
             for (json& piece : l["pieces"])
                 if (piece["tag"] == "Ground") piece["tag"] = "Wall";
         });
     },
     "pieces", "no piece tagged \"Ground\""},
    {"finish off the road", Kind::Level,
     [] { return level_with([](json& l) {
              // The road is 12 wide around x = 0 and so covers x from -6 to 6, which leaves 200
              // far outside, while z = 90 is still within its length. The pit reaches out that far
              // but is tagged "lose", and only "Ground" counts.
              l["finish"]["position"] = {200, 0, 90};
          }); },
     "finish.position", "not over a \"Ground\""},
    {"booster with no path", Kind::Level,
     [] { return level_with([](json& l) { l["boosters"][0]["path"] = json::array(); }); },
     "boosters[0].path", "at least one point"},
    {"booster legs of no time", Kind::Level,
     [] { return level_with([](json& l) { l["boosters"][0]["leg_seconds"] = 0; }); },
     "boosters[0].leg_seconds", "must be from"},
    {"prop with a negative mass", Kind::Level,
     [] { return level_with([](json& l) { l["props"][0]["mass"] = -1; }); }, "props[0].mass",
     "must be from 0"},
    {"ai car way point not a point", Kind::Level,
     [] { return level_with([](json& l) { l["ai_cars"][0]["way_points"][0] = "here"; }); },
     "ai_cars[0].way_points[0]", "3 numbers"},
    {"three stars slower than two", Kind::Level,
     [] {
         // Inner brace pairs that begin with a string make nlohmann build an object, here
         // {"three_stars": 50, "two_stars": 40}. Three stars must not allow more time than two,
         // and 50 is longer than 40.
         return level_with([](json& l) { l["par"] = {{"three_stars", 50}, {"two_stars", 40}}; });
     },
     "par.three_stars", "must not be longer"},
    {"par without its two-star time", Kind::Level,
     [] { return level_with([](json& l) {
              // The three-star time is good by itself; the problem has to name the key that is
              // absent.
              l["par"] = {{"three_stars", 50}};
          }); }, "par.two_stars",
     ""},
    {"ai car driven some other way", Kind::Level,
     [] { return level_with([](json& l) { l["ai_cars"][0]["drive"] = "teleport"; }); },
     "ai_cars[0].drive", "not a way to drive"},
    {"shuttle standing still", Kind::Level,
     [] { return level_with([](json& l) { l["ai_cars"][0]["speed"] = 0; }); }, "ai_cars[0].speed",
     "must be from"},

    // Environments.
    {"unknown fog mode", Kind::Environment,
     [] { return env_with([](json& e) { e["fog"]["mode"] = "soup"; }); }, "fog.mode",
     "not a fog mode"},
    {"exponential fog needs a density", Kind::Environment,
     [] { return env_with([](json& e) { e["fog"]["mode"] = "exponential"; }); }, "fog.density",
     "is missing"},
    {"fog ends before it starts", Kind::Environment,
     [] { return env_with([](json& e) { e["fog"]["end"] = -10; }); }, "fog.end", "further than"},
    {"prop template that is a path", Kind::Environment,
     [] { return env_with([](json& e) {
              // A template is a bare model name such as "rock"; one that carries a path is refused
              // by the parser itself.
              e["props"] = {{"templates", {"../secret"}}};
          }); },
     "props.templates[0]", "must be a model name"},
    {"prop marker short of a number", Kind::Environment,
     [] {
         return env_with([](json& e) {
             // The first marker has all six numbers and the second only three, so the expected
             // index is 1, which shows that a good marker before it is not blamed.
             e["props"] = {{"templates", {"rock"}}, {"markers", {{0, 1, 2, 3, 0, 1}, {0, 1, 2}}}};
         });
     },
     "props.markers[1]", "must be [id, x, y, z, yaw, scale]"},
    {"prop marker of no size", Kind::Environment,
     [] {
         return env_with([](json& e) {
             // All six numbers are there and only the last one, the scale, is 0.
             e["props"] = {{"templates", {"rock"}}, {"markers", {{0, 1, 2, 3, 0, 0}}}};
         });
     },
     "props.markers[0]", "a scale above 0"},
    {"sun pointing nowhere", Kind::Environment,
     [] { return env_with([](json& e) {
              // A direction is normalised when read, and a vector of length 0 has no direction to
              // keep.
              e["sun"]["direction"] = {0, 0, 0};
          }); }, "sun.direction",
     "all zeros"},
    {"environment number out of range", Kind::Environment,
     [] { return env_with([](json& e) { e["number"] = -1; }); }, "number", "from 0 to 99"},

    // Cars.
    {"car number 0", Kind::Car, [] { return car_with([](json& c) { c["number"] = 0; }); }, "number",
     "from 1"},
    {"car number past the garage's", Kind::Car,
     [] { return car_with([](json& c) { c["number"] = 1000000; }); }, "number", "from 1 to 99"},
    {"negative price", Kind::Car, [] { return car_with([](json& c) { c["price"] = -5; }); },
     "price", "from 0"},
    {"mass out of range", Kind::Car,
     [] { return car_with([](json& c) { c["handling"]["mass"] = 0; }); }, "handling.mass",
     "must be from 1"},
    {"handling missing", Kind::Car, [] { return car_with([](json& c) { c.erase("handling"); }); },
     "handling", "is missing"},
    {"centre of mass outside the body", Kind::Car,
     [] { return car_with([](json& c) {
              // Here the expected field is "handling" as a whole, and center_of_mass is named in
              // the reason instead.
              c["handling"]["center_of_mass"] = {0, 5, 0};
          }); },
     "handling", "center_of_mass lies outside the body"},
    {"colour not a list", Kind::Car,
     [] { return car_with([](json& c) { c["colours"]["body"] = "red"; }); }, "colours.body",
     "[r, g, b]"},
    {"upgrade of an unknown stat", Kind::Car,
     [] {
         return car_with(
             [](json& c) { c["upgrades"] = json::parse(R"([{"stat": "nitro", "prices": [5]}])"); });
     },
     "upgrades[0].stat", "speed, acceleration, grip or brakes"},
    {"one stat upgraded twice", Kind::Car,
     [] {
         return car_with([](json& c) {
             // Each row would be good alone. The problem belongs to the second one, index 1, as
             // the first has already claimed "grip".
             c["upgrades"] = json::parse(
                 R"([{"stat": "grip", "prices": [5]}, {"stat": "grip", "prices": [9]}])");
         });
     },
     "upgrades[1].stat", "already"},
    {"negative upgrade price", Kind::Car,
     [] {
         return car_with([](json& c) {
             // 100 is a good price, so the problem must point at entry 1 and not at the list.
             c["upgrades"] = json::parse(R"([{"stat": "speed", "prices": [100, -1]}])");
         });
     },
     "upgrades[0].prices[1]", "whole number from 0"},
    {"upgrade price not whole", Kind::Car,
     [] {
         return car_with([](json& c) {
             // A fraction is refused, not rounded to 99 or 100.
             c["upgrades"] = json::parse(R"([{"stat": "speed", "prices": [99.5]}])");
         });
     },
     "upgrades[0].prices[0]", "whole number"},
    {"more levels than the bar holds", Kind::Car,
     [] {
         return car_with([](json& c) {
             // Four prices are accepted in the car test above and end at level 5; a fifth would
             // lead to level 6.
             c["upgrades"] = json::parse(R"([{"stat": "speed", "prices": [1, 2, 3, 4, 5]}])");
         });
     },
     "upgrades[0].prices", ""},
    {"upgrade row without prices", Kind::Car,
     [] {
         return car_with(
             [](json& c) { c["upgrades"] = json::parse(R"([{"stat": "speed", "prices": []}])"); });
     },
     "upgrades[0].prices", "at least one"},
    // Cutscenes.
    {"cutscene with one camera key", Kind::Level,
     [] { return level_with([](json& l) { l["cutscenes"][0]["camera"].erase(1); }); },
     "cutscenes[0].camera", "at least two keys"},
    {"cutscene keys out of order", Kind::Level,
     [] { return level_with([](json& l) { l["cutscenes"][0]["car"][2]["time"] = 1.0; }); },
     "cutscenes[0].car[2].time", "later than the key before"},
    {"cutscene key far too late", Kind::Level,
     [] { return level_with([](json& l) { l["cutscenes"][0]["car"][2]["time"] = 600; }); },
     "cutscenes[0].car[2].time", ""},
    {"cutscene resuming over nothing", Kind::Level,
     [] {
         return level_with(
             [](json& l) { l["cutscenes"][0]["resume"]["position"] = json::parse("[50, 1, 60]"); });
     },
     "cutscenes[0].resume.position", "not over a \"Ground\" piece"},
    {"cutscene without a resume point", Kind::Level,
     [] { return level_with([](json& l) { l["cutscenes"][0].erase("resume"); }); },
     "cutscenes[0].resume", ""},
};

// Each row gets its own problems list, so nothing is carried from one row to the next. The EXPECT
// checks let the loop go on after a failure, but the ASSERT on an empty list ends the whole test,
// and the rows after it are not run.
TEST(ContentParsers, BrokenFilesAreRefusedWithFileFieldAndReason) {
    for (const BrokenCase& c : kBrokenCases) {
        // Adds the row's description to every failure reported until the end of this pass, since
        // all rows fail on the same source lines.
        SCOPED_TRACE(c.what);
        std::vector<ContentProblem> problems;
        const std::string text = c.text();
        // Starts as false, so a kind without a case would look refused; the check that problems is
        // not empty would still catch it.
        bool parsed = false;
        switch (c.kind) {
            case Kind::Level:
                parsed = parse_level(text, "broken.json", problems).has_value();
                break;
            case Kind::Environment:
                parsed = parse_environment(text, "broken.json", problems).has_value();
                break;
            case Kind::Car:
                parsed = parse_car(text, "broken.json", problems).has_value();
                break;
        }
        EXPECT_FALSE(parsed);
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const ContentProblem& problem : problems) {
            // Holds for every problem found, not only for the expected one: each must carry the
            // file name handed to the parser.
            EXPECT_EQ(problem.file, "broken.json");
            // Field and reason must match in the same problem. The right field in one and the
            // right reason in another do not count.
            found = found || (problem.field == c.field &&
                              problem.reason.find(c.reason) != std::string::npos);
        }
        // Collects every message so that a failing row shows what the parser said instead of what
        // was expected.
        std::string all;
        for (const ContentProblem& problem : problems)
            all += "\n  " + problem.message();
        EXPECT_TRUE(found) << "expected " << c.field << ": ..." << c.reason << "; got" << all;
    }
}

// Fixes the joined form that people read in listings. The folder tests look for the same form in
// the output of check_content.
TEST(ContentParsers, ProblemMessageNamesFileAndField) {
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((ContentProblem{"a.json", "pieces[3].size", "must be above 0"}.message()),
              "a.json: pieces[3].size: must be above 0");
    EXPECT_EQ((ContentProblem{"a.json", "", "not valid JSON"}.message()), "a.json: not valid JSON");
}

}  // namespace
}  // namespace vk
