/*
 * Converts between moments, UTC calendar fields and the fixed date-time text. Text is parsed into
 * fields first, checked as a real date, and only then turned into a moment; formatting runs the
 * other way. Zone conversion is left to to_local and from_local, so the rest is plain arithmetic.
 * Bad input comes back as an empty optional, not as an exception.
 */
#include "engine/services/clock.h"

#include <cstdio>

namespace vk {

namespace {

using namespace std::chrono;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `pos`, moving past them.
std::optional<int> read_digits(std::string_view text, size_t& pos, size_t count) {
    // On failure pos stays where it was, since it moves only after the whole group has been read.
    // Signs and spaces are refused like any other non-digit.
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool read_char(std::string_view text, size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

}  // namespace

bool CalendarTime::is_valid() const {
    if (year < 1 || year > 9999) return false;
    const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                              std::chrono::day(day)};
    // ok() settles month lengths and leap years: 02/29/2016 passes, 02/29/2015 does not.
    if (month < 1 || month > 12 || day < 1 || !date.ok()) return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

CalendarTime Clock::to_utc(TimePoint moment) {
    // floor rounds towards the past, where a plain cast would round towards zero: half a second
    // before 1970 becomes 12/31/1969 23:59:59. It also keeps the time of day below from going
    // negative.
    const sys_seconds whole = floor<seconds>(moment);
    const sys_days day_start = floor<days>(whole);
    const year_month_day date(day_start);
    const hh_mm_ss<seconds> time_of_day(whole - day_start);
    CalendarTime fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(time_of_day.hours().count());
    fields.minute = static_cast<int>(time_of_day.minutes().count());
    fields.second = static_cast<int>(time_of_day.seconds().count());
    fields.weekday = static_cast<int>(weekday(day_start).c_encoding());
    return fields;
}

std::optional<TimePoint> Clock::from_utc(const CalendarTime& utc) {
    if (!utc.is_valid()) return std::nullopt;
    const sys_days date = year_month_day{std::chrono::year(utc.year), std::chrono::month(utc.month),
                                         std::chrono::day(utc.day)};
    // The sum is still in whole seconds, so a valid year such as 9999 can be range-checked before
    // it is converted to the clock's finer unit.
    return time_point_from_seconds(date + hours(utc.hour) + minutes(utc.minute) +
                                   seconds(utc.second));
}

std::optional<TimePoint> time_point_from_seconds(sys_seconds moment) {
    // The limits are rounded inwards to whole seconds and compared in seconds; converting the
    // moment first could overflow before the test.
    const sys_seconds earliest = ceil<seconds>(TimePoint::min());
    const sys_seconds latest = floor<seconds>(TimePoint::max());
    if (moment < earliest || moment > latest) return std::nullopt;
    return time_point_cast<system_clock::duration>(moment);
}

std::string format_date_time(const CalendarTime& fields) {
    char text[32];
    // Zero padding gives the fixed widths that parse_date_time demands.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", fields.month, fields.day,
                  fields.year, fields.hour, fields.minute, fields.second);
    return text;
}

std::optional<CalendarTime> parse_date_time(std::string_view text) {
    CalendarTime fields;
    size_t pos = 0;
    // For "05/28/2016 17:59:58" the groups read 5, 28, 2016, 17, 59 and 58, and pos ends at 19.
    // "5/28/2016 ..." fails here, because its second character is not a digit.
    auto month = read_digits(text, pos, 2);
    if (!month || !read_char(text, pos, '/')) return std::nullopt;
    auto day = read_digits(text, pos, 2);
    if (!day || !read_char(text, pos, '/')) return std::nullopt;
    auto year = read_digits(text, pos, 4);
    if (!year || !read_char(text, pos, ' ')) return std::nullopt;
    auto hour = read_digits(text, pos, 2);
    if (!hour || !read_char(text, pos, ':')) return std::nullopt;
    auto minute = read_digits(text, pos, 2);
    if (!minute || !read_char(text, pos, ':')) return std::nullopt;
    auto second = read_digits(text, pos, 2);
    // Trailing characters, even a space, reject the text.
    if (!second || pos != text.size()) return std::nullopt;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    fields.hour = *hour;
    fields.minute = *minute;
    fields.second = *second;
    // Digits alone can spell 02/30/2016, which is refused here. weekday is not derived and keeps
    // its default of 4, even for a Saturday.
    if (!fields.is_valid()) return std::nullopt;
    return fields;
}

std::string Clock::format_local(TimePoint moment) const {
    return format_date_time(to_local(moment));
}

std::optional<TimePoint> Clock::parse_local(std::string_view text) const {
    const std::optional<CalendarTime> fields = parse_date_time(text);
    if (!fields) return std::nullopt;
    return from_local(*fields);
}

}  // namespace vk
