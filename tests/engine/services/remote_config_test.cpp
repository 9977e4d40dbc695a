// RemoteConfigClient: a fetch completes its Completion and tells every live subscriber, whatever
// the outcome, and readers get their default for anything missing or unreadable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/engine/services/fake_remote_config.h"

namespace vk {
namespace {

using testing::FakeRemoteConfig;

TEST(ServicesRemoteConfig, FetchTellsSubscribersWhateverTheOutcome) {
    Engine engine({.fixed_step = true});
    FakeRemoteConfig config;
    std::vector<std::string> heard;
    Script* ad_switch = engine.create_node("read_date")->add_script<Script>();
    config.fetch_completed.subscribe(
        [&](const ConfigFetchResult& r) {
            heard.push_back((r.ok ? "ok " : "failed ") +
                            std::to_string(config.get_int("Priority")));
        },
        ad_switch);

    Completion<ConfigFetchResult> first = config.fetch({}, {{"build", "release"}});
    ASSERT_EQ(config.asked().size(), 1u);
    EXPECT_EQ(config.asked()[0].app.at("build"), "release");
    EXPECT_FALSE(first.done());
    EXPECT_TRUE(heard.empty());

    config.fail_all("offline");  // nothing arrived yet: the reader's default
    EXPECT_TRUE(first.done());
    EXPECT_EQ(first.value().source, ConfigSource::Default);

    config.next_values = {{"Priority", "1"}};
    config.fetch({}, {});
    config.answer_all();
    config.fetch({}, {});
    config.fail_all("offline");  // a later failure keeps the last good values
    EXPECT_EQ(heard, (std::vector<std::string>{"failed 0", "ok 1", "failed 1"}));

    // A subscriber whose script is gone hears nothing more.
    ad_switch->node().destroy();
    engine.run_frame();
    config.fetch({}, {});
    config.answer_all();
    EXPECT_EQ(heard.size(), 3u);
}

TEST(ServicesRemoteConfig, UnreadableNumbersGiveTheDefault) {
    FakeRemoteConfig config;
    config.next_values = {{"Priority", "2"},   {"Empty", ""},           {"Word", "high"},
                          {"Fraction", "1.5"}, {"Huge", "99999999999"}, {"Spaced", " 2"}};
    config.fetch({}, {});
    config.answer_all();
    EXPECT_EQ(config.get_int("Priority"), 2);
    for (const char* key : {"Empty", "Word", "Fraction", "Huge", "Spaced", "Missing"})
        EXPECT_EQ(config.get_int(key, -7), -7) << key;
}

}  // namespace
}  // namespace vk
