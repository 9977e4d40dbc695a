// A clock that shows whatever the test sets, in a zone a fixed number of minutes from UTC.
#pragma once

#include "engine/services/clock.h"

namespace vk::testing {

class FixedClock : public Clock {
public:
    explicit FixedClock(TimePoint now = {}, int utc_offset_minutes = 0)
        : now_(now), offset_(std::chrono::minutes(utc_offset_minutes)) {}

    // Now at these local fields (which must be valid).
    static FixedClock at_local(const CalendarTime& local, int utc_offset_minutes = 0) {
        FixedClock clock({}, utc_offset_minutes);
        clock.set_now(*clock.from_local(local));
        return clock;
    }

    void set_now(TimePoint now) { now_ = now; }
    void advance(std::chrono::seconds by) { now_ += by; }

    TimePoint now() const override { return now_; }
    CalendarTime to_local(TimePoint moment) const override { return to_utc(moment + offset_); }
    std::optional<TimePoint> from_local(const CalendarTime& local) const override {
        std::optional<TimePoint> as_utc = from_utc(local);
        if (!as_utc) return std::nullopt;
        return *as_utc - offset_;
    }

private:
    TimePoint now_;
    std::chrono::minutes offset_;
};

}  // namespace vk::testing
