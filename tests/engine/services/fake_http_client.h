// An HttpClient with canned answers by address: no network, same result every run. Addresses
// without an answer fail as an unreachable host would. Answers arrive on the next poll(), as real
// transfers do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/services/http_client.h"

namespace vk::testing {

// A request sits in in_flight_ from start() until the next poll_transfers(), and its answer is
// looked up only then, so an answer registered after get() but before the poll still counts.
class FakeHttpClient : public HttpClient {
public:
    void answer(const std::string& url, HttpResponse response) {
        answers_[url] = std::move(response);
    }
    // Success is a status from 200 to 299. A 404 keeps its body but gets ok false and the error
    // "HTTP 404".
    void answer_text(const std::string& url, const std::string& body, int status = 200) {
        HttpResponse response;
        response.ok = status >= 200 && status < 300;
        response.status = status;
        response.body.assign(body.begin(), body.end());
        if (!response.ok) response.error = "HTTP " + std::to_string(status);
        answers_[url] = std::move(response);
    }

    const std::vector<HttpRequest>& requests() const { return requests_; }

protected:
    void start(const HttpRequest& request, Callback done) override {
        requests_.push_back(request);
        in_flight_.push_back({request, std::move(done)});
    }

    void poll_transfers() override {
        // The list is taken out before any callback runs: a callback may ask for another download,
        // which lands in in_flight_ for the following poll and cannot disturb this loop.
        auto due = std::move(in_flight_);
        in_flight_.clear();
        for (auto& [request, done] : due) {
            HttpResponse response = HttpResponse::failure("could not resolve host");
            if (auto it = answers_.find(request.url); it != answers_.end()) response = it->second;
            // A body of exactly max_bytes passes; one byte more turns the answer into a failure.
            if (response.body.size() > request.max_bytes)
                response =
                    HttpResponse::failure("answer is larger than the byte cap", response.status);
            done(response);
        }
    }

    size_t transfers_in_flight() const override { return in_flight_.size(); }

private:
    std::map<std::string, HttpResponse> answers_;
    std::vector<HttpRequest> requests_;
    std::vector<std::pair<HttpRequest, Callback>> in_flight_;
};

}  // namespace vk::testing
