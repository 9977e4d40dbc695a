/*
 * Vets each GET and either hands it to the subclass's start() or parks it in refused_ with a
 * failure response. poll() delivers the parked failures first, then lets the subclass deliver its
 * transfers, so a refusal reaches the caller through the same callback as a real answer.
 */
#include "engine/services/http_client.h"

#include <cctype>
#include <cmath>

namespace vk {

namespace {

bool starts_with_scheme(const std::string& url, const char* scheme) {
    const std::string prefix = std::string(scheme) + "://";
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string HttpClient::check_request(HttpRequest& request) {
    // The finite test catches NaN, which would pass the `<= 0.0` comparison as false.
    if (!std::isfinite(request.timeout_seconds) || request.timeout_seconds <= 0.0)
        request.timeout_seconds = HttpRequest::kDefaultTimeout;
    if (request.max_bytes == 0) request.max_bytes = HttpRequest::kDefaultMaxBytes;
    if (request.url.empty()) return "no address";
    for (char c : request.url)
        if (static_cast<unsigned char>(c) <= ' ') return "address has spaces or control characters";
    if (!starts_with_scheme(request.url, "http") && !starts_with_scheme(request.url, "https") &&
        !starts_with_scheme(request.url, "file"))
        return "address is not http, https or file";
    return {};
}

Completion<HttpResponse> HttpClient::get(HttpRequest request) {
    Completion<HttpResponse> completion;
    get(std::move(request),
        [completion](const HttpResponse& response) mutable { completion.complete(response); });
    return completion;
}

void HttpClient::get(HttpRequest request, Callback done) {
    const std::string refusal = check_request(request);
    if (!refusal.empty()) {
        // Parked rather than called here, so `done` never runs inside get().
        refused_.emplace_back(std::move(done), HttpResponse::failure(refusal));
        return;
    }
    start(request, std::move(done));
}

void HttpClient::poll() {
    // Callbacks may start new requests; those wait for the next poll.
    auto refused = std::move(refused_);
    // A moved-from vector has no guaranteed contents, so it is emptied before callbacks can add
    // new refusals.
    refused_.clear();
    for (auto& [done, response] : refused)
        if (done) done(response);
    poll_transfers();
}

}  // namespace vk
