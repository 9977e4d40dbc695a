// The HttpClient contract every implementation gets from the base: results arrive from poll(),
// never inside get(); addresses it cannot take fail cleanly; bad limits become the defaults; a
// routine can wait for a download.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/engine/services/fake_http_client.h"

namespace vk {
namespace {

using testing::FakeHttpClient;

TEST(ServicesHttpClient, AddressesItCannotTakeFailOnTheNextPoll) {
    const char* refused[] = {
        "",
        "ftp://example.com/compaign.html",
        "javascript:alert(1)",
        "http://",                          // a scheme and nothing else
        "http://example.com/a b.jpg",       // a space
        "http://example.com/\nHost: evil",  // a header smuggled in
        "-o/etc/passwd http://example.com",
        "example.com/ads.jpg",  // no scheme
    };
    FakeHttpClient http;
    std::vector<std::string> errors;
    for (const char* url : refused)
        http.get(url, [&](const HttpResponse& r) {
            EXPECT_FALSE(r.ok) << url;
            EXPECT_EQ(r.status, 0) << url;
            errors.push_back(r.error);
        });
    EXPECT_TRUE(errors.empty());  // nothing inside get()
    EXPECT_EQ(http.pending(), std::size(refused));
    EXPECT_TRUE(http.requests().empty());  // none reached the transfer

    http.poll();
    ASSERT_EQ(errors.size(), std::size(refused));
    for (const std::string& error : errors)
        EXPECT_FALSE(error.empty());
    EXPECT_EQ(http.pending(), 0u);

    // Schemes are not case sensitive; these go through.
    http.get("HTTPS://example.com/inst/1.jpg", [](const HttpResponse&) {});
    http.get("file:///usr/share/vorrakin/promo/ads.jpg", [](const HttpResponse&) {});
    EXPECT_EQ(http.requests().size(), 2u);
}

TEST(ServicesHttpClient, BadLimitsBecomeTheDefaults) {
    FakeHttpClient http;
    const double timeouts[] = {0.0, -3.0, NAN, INFINITY};
    for (double timeout : timeouts)
        http.get({"http://example.com/x", timeout, 0}, [](const HttpResponse&) {});
    http.get({"http://example.com/y", 2.5, 100}, [](const HttpResponse&) {});
    ASSERT_EQ(http.requests().size(), std::size(timeouts) + 1);
    for (size_t i = 0; i < std::size(timeouts); ++i) {
        EXPECT_EQ(http.requests()[i].timeout_seconds, HttpRequest::kDefaultTimeout);
        EXPECT_EQ(http.requests()[i].max_bytes, HttpRequest::kDefaultMaxBytes);
    }
    EXPECT_EQ(http.requests().back().timeout_seconds, 2.5);
    EXPECT_EQ(http.requests().back().max_bytes, 100u);
}

// The promotion client's pattern: a routine waits for the campaign file, then for the icon sheet.
class Downloader : public Script {
public:
    explicit Downloader(HttpClient& http) : http_(http) {}
    void on_create() override { start_routine(download()); }

    TimedRoutine download() {
        // Braced, as game code writes it (the case GCC 12 once destroyed twice).
        HttpResponse campaign = co_await http_.get({"http://promo.test/compaign.html", 5.0});
        journal.push_back("campaign " + campaign.text());
        HttpResponse icons = co_await http_.get("http://promo.test/ads.jpg");
        journal.push_back("icons " + (icons.ok ? std::string("ok") : icons.error));
    }

    std::vector<std::string> journal;

private:
    HttpClient& http_;
};

TEST(ServicesHttpClient, RoutinesWaitForDownloads) {
    Engine engine({.fixed_step = true});
    FakeHttpClient http;
    http.answer_text("http://promo.test/compaign.html", "pkg.one,One");
    engine.set_input_hook([&] { http.poll(); });
    auto* downloader = engine.create_node("ads_obj")->add_script<Downloader>(http);

    EXPECT_TRUE(downloader->journal.empty());
    engine.run_frame();  // the answer arrives during this frame's poll
    EXPECT_TRUE(downloader->journal.empty());
    engine.run_frame();  // the routine goes on the frame after, and asks for the icons
    EXPECT_EQ(downloader->journal, (std::vector<std::string>{"campaign pkg.one,One"}));
    engine.run_frame();
    engine.run_frame();
    ASSERT_EQ(downloader->journal.size(), 2u);
    EXPECT_EQ(downloader->journal[1], "icons could not resolve host");
}

}  // namespace
}  // namespace vk
