// HttpClient: GET requests for the game's downloads (the promotion files, images, the country
// lookup). Transfers run in the background; their results arrive on the main thread, from poll(),
// which the app calls once a frame.
//
//   HttpResponse response = co_await http.get(base + "ads.jpg");
//   if (!response.ok) co_return;  // downloads that fail only leave things as they were
//
// Keep the response by value, as above: a `const HttpResponse&` to the co_await would point into
// the completion, which is gone once that line ends.
//
// Every download is outside input: it has a time limit and a byte cap, and an answer that breaks
// either is a failure, never a partial success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace vk {

// Built with a constructor, not as an aggregate: GCC 12 destroys an aggregate temporary twice
// when it is made inside a co_await expression, and `co_await http.get({...})` is how routines
// use it.
struct HttpRequest {
    static constexpr double kDefaultTimeout = 15.0;
    static constexpr size_t kDefaultMaxBytes = 8u << 20;

    HttpRequest(std::string url, double timeout_seconds = kDefaultTimeout,
                size_t max_bytes = kDefaultMaxBytes)
        : url(std::move(url)), timeout_seconds(timeout_seconds), max_bytes(max_bytes) {}
    HttpRequest(const char* url) : HttpRequest(std::string(url ? url : "")) {}

    std::string url;
    double timeout_seconds = kDefaultTimeout;  // for the whole transfer
    size_t max_bytes = kDefaultMaxBytes;       // a longer body fails the request
};

struct HttpResponse {
    bool ok = false;            // a 2xx answer, whole, within the time limit and the byte cap
    int status = 0;             // the HTTP status; 0 when no answer came
    std::vector<uint8_t> body;  // kept on failure too (an error page), but never over the cap
    std::string error;          // why it failed ("timed out", "HTTP 404"); empty when ok

    std::string text() const { return std::string(body.begin(), body.end()); }

    static HttpResponse failure(std::string why, int status = 0) {
        HttpResponse response;
        response.status = status;
        response.error = std::move(why);
        return response;
    }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts a GET. The result arrives once, from a later poll(), never inside this call; a request
    // the client cannot take (no address, another scheme than http, https or file) fails the same
    // way.
    Completion<HttpResponse> get(HttpRequest request);
    void get(HttpRequest request, Callback done);

    // Delivers the results that are ready. Main thread, once a frame.
    void poll();

    // Requests started and not yet delivered.
    size_t pending() const { return refused_.size() + transfers_in_flight(); }

    // Why a request cannot be started, or "" when it can. A timeout or cap of zero, negative or
    // not-a-number is replaced by the default instead of refusing.
    static std::string check_request(HttpRequest& request);

protected:
    // The transfer itself. `done` is called exactly once, from poll_transfers().
    virtual void start(const HttpRequest& request, Callback done) = 0;
    virtual void poll_transfers() = 0;
    virtual size_t transfers_in_flight() const = 0;

private:
    std::vector<std::pair<Callback, HttpResponse>> refused_;
};

}  // namespace vk
