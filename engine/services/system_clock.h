// SystemClock: the real clock, in the zone the device is set to (TZ and the system's zone file).
#pragma once

#include "engine/services/clock.h"

namespace vk {

class SystemClock : public Clock {
public:
    TimePoint now() const override;
    CalendarTime to_local(TimePoint moment) const override;
    std::optional<TimePoint> from_local(const CalendarTime& local) const override;
};

}  // namespace vk
