#include "engine/services/system_clock.h"

#include <ctime>

namespace vk {

TimePoint SystemClock::now() const {
    return std::chrono::system_clock::now();
}

CalendarTime SystemClock::to_local(TimePoint moment) const {
    const auto whole = std::chrono::floor<std::chrono::seconds>(moment);
    const std::time_t seconds = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm local{};
    // Outside what the C library can convert: UTC is better than garbage.
    if (!localtime_r(&seconds, &local)) return to_utc(moment);
    CalendarTime fields;
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    fields.weekday = local.tm_wday;
    return fields;
}

std::optional<TimePoint> SystemClock::from_local(const CalendarTime& fields) const {
    if (!fields.is_valid()) return std::nullopt;
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = -1;  // let the zone decide whether summer time applies
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) {
        // -1 is also a real moment (one second before 1970 in UTC): tell it from a failure.
        std::tm back{};
        if (!localtime_r(&seconds, &back) || back.tm_year != fields.year - 1900 ||
            back.tm_mon != fields.month - 1 || back.tm_mday != fields.day ||
            back.tm_hour != fields.hour || back.tm_min != fields.minute ||
            back.tm_sec != fields.second)
            return std::nullopt;
    }
    return time_point_from_seconds(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

}  // namespace vk
