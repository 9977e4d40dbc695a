// The ad network's callback contract, as the fake keeps it for game tests: loads and shows report
// through their callbacks, a show consumes its load, and nothing answers inside the call.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/services/fake_ad_network.h"

namespace vk {
namespace {

using testing::FakeAdNetwork;

TEST(ServicesAdNetwork, RewardedVideoFromLoadToReward) {
    FakeAdNetwork ads;
    std::vector<std::string> journal;
    const std::string rewarded = "Rewarded_Android";

    ads.set_metadata({"gdpr", {{"consent", "true"}}});
    ads.initialise("game-id", true, {.completed = [&] { journal.push_back("initialised"); }});
    ads.finish_initialise(true);

    AdLoadCallbacks load_callbacks{
        .loaded = [&](const std::string& id) { journal.push_back("loaded " + id); },
        .failed =
            [&](const std::string& id, AdError error, const std::string&) {
                journal.push_back("load failed " + id + ": " + ad_error_name(error));
            }};
    ads.load(rewarded, load_callbacks);
    EXPECT_FALSE(ads.is_loaded(rewarded));
    ads.finish_load(rewarded, true);
    EXPECT_TRUE(ads.is_loaded(rewarded));

    AdShowCallbacks show_callbacks{
        .started = [&](const std::string& id) { journal.push_back("started " + id); },
        .completed =
            [&](const std::string& id, AdShowState state) {
                journal.push_back(state == AdShowState::Completed ? "reward" : "no reward");
            },
        .failed =
            [&](const std::string& id, AdError error, const std::string&) {
                journal.push_back(std::string("show failed: ") + ad_error_name(error));
            }};
    ads.show(rewarded, show_callbacks);
    EXPECT_FALSE(ads.is_loaded(rewarded));  // the show used the load up
    const size_t before_poll = journal.size();
    ads.poll();
    EXPECT_EQ(journal.size(), before_poll + 1);  // "started" came from poll, not from show
    ads.finish_show(AdShowState::Completed);

    ads.show(rewarded, show_callbacks);  // nothing loaded any more
    ads.poll();
    ads.load(rewarded, load_callbacks);
    ads.finish_load(rewarded, false);

    EXPECT_EQ(ads.metadata.at(0).entries.at("consent"), "true");
    EXPECT_TRUE(ads.test_mode);
    EXPECT_EQ(journal,
              (std::vector<std::string>{
                  "initialised", "loaded Rewarded_Android", "started Rewarded_Android", "reward",
                  "show failed: not ready", "load failed Rewarded_Android: no fill"}));
}

}  // namespace
}  // namespace vk
