// Clock: the wall-clock date and time, in the device's local zone and in UTC.
//
// The game reads it for the daily fortune wheel (local time, saved as text), the weekend ad switch
// (local weekday) and the release gate (UTC date). It is a service so tests can fix "now".
//
// The date-time text is the platform's default form, the one the free-spin time is saved in:
// "MM/DD/YYYY HH:MM:SS", 24-hour, local time, whole seconds ("05/28/2016 17:59:58").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

using TimePoint = std::chrono::system_clock::time_point;

// Calendar fields of one moment in one zone.
struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday (derived; ignored when converting back)

    bool is_weekend() const { return weekday == 0 || weekday == 6; }
    // The fields name a real date and time of day (leap years included).
    bool is_valid() const;
};

class Clock {
public:
    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    // The moment's calendar fields in the device's zone.
    virtual CalendarTime to_local(TimePoint moment) const = 0;
    // The moment that local calendar fields name; none for invalid fields.
    virtual std::optional<TimePoint> from_local(const CalendarTime& local) const = 0;

    CalendarTime local_now() const { return to_local(now()); }
    CalendarTime utc_now() const { return to_utc(now()); }

    // UTC needs no zone: plain calendar arithmetic, to the whole second (earlier moments round
    // down).
    static CalendarTime to_utc(TimePoint moment);
    static std::optional<TimePoint> from_utc(const CalendarTime& utc);

    // The default date-time text of a moment, in local time.
    std::string format_local(TimePoint moment) const;
    // The moment such a text names; none for anything that is not exactly that form with a real
    // date and time (saved text may be damaged).
    std::optional<TimePoint> parse_local(std::string_view text) const;
};

// A count of seconds since 1970 as a TimePoint; none outside what a TimePoint can hold (about the
// years 1678 to 2261).
std::optional<TimePoint> time_point_from_seconds(std::chrono::sys_seconds moment);

// The text form alone, both ways, without a zone.
std::string format_date_time(const CalendarTime& fields);
std::optional<CalendarTime> parse_date_time(std::string_view text);

}  // namespace vk
