/*
 * Reads a content file's JSON field by field and turns mistakes into problems. parse_object comes
 * first: it checks and parses the text and gives back the root object. The keyed readers then take
 * that object, or one found inside it, with its field name in `at`; they find the key through
 * member, check type and range, and write `out` only on success, so a default already there
 * survives. A failed read does not stop the others: problem sets failed_ and adds to problems_, so
 * one pass can gather several mistakes.
 */
#include "scenes/content/json_fields.h"

#include <cmath>
#include <cstdio>

#include "scenes/content/content_parsers.h"
#include "scenes/content/duplicate_keys.h"

namespace vk {

namespace {

constexpr int kMaxNesting = 32;  // real files nest four deep; far deeper is not content

// Deepest bracket nesting outside strings, stopping once it passes the cap.
int nesting_depth(std::string_view text) {
    // Only counts brackets, without matching their kinds; the parser refuses bad syntax later.
    // {"a": [1]} gives 2.
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
        // One level past the cap settles the answer, so the rest of the text need not be scanned.
        if (deepest > kMaxNesting) break;
    }
    return deepest;
}

// Words for the "not ..." half of a type problem. is_number covers whole numbers and fractions
// alike, and null is what remains of the parsed types.
const char* type_name(const Json& value) {
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_boolean()) return "true or false";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// "line 3, column 7" of the byte at `offset`, counted as the JSON reader counts them.
std::string line_and_column(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// %g keeps six significant digits, so a float limit of 0.1 widened to double prints as 0.1 and not
// with its rounding tail.
std::string number_text(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void JsonFields::problem(const std::string& field, const std::string& reason) {
    failed_ = true;
    problems_.push_back({file_, field, reason});
}

// The root object has an empty `at`, so its fields go by their key alone; "pieces[2]" and "size"
// give "pieces[2].size".
std::string JsonFields::field_name(const std::string& at, std::string_view key) {
    if (at.empty()) return std::string(key);
    return at + "." + std::string(key);
}

std::optional<Json> JsonFields::parse_object(std::string_view text) {
    // The size comes first because the checks after it scan the whole text, and this bounds their
    // work.
    if (text.size() > kMaxContentFileBytes) {
        problem("", "the file is " + std::to_string(text.size()) + " bytes; at most " +
                        std::to_string(kMaxContentFileBytes) + " are read");
        return std::nullopt;
    }
    // Checked before parsing, so the parser never builds a deeper document. A depth of 32 passes,
    // 33 does not.
    if (nesting_depth(text) > kMaxNesting) {
        problem("", "nested more than " + std::to_string(kMaxNesting) + " deep");
        return std::nullopt;
    }
    // The reader stops at a zero byte as if the text ended there, so whatever follows one would
    // pass unseen; no JSON text has one.
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
        problem("", "not valid JSON: a zero byte at " + line_and_column(text, zero));
        return std::nullopt;
    }
    Json value;
    DuplicateKeys duplicates;
    try {
        value = Json::parse(text.begin(), text.end(),
                            [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                                return duplicates.see(event, parsed);
                            });
    } catch (const Json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." — the part
        // after the bracket is the useful one. Numbers too big for a double land here too.
        std::string what = error.what();
        // Drops the bracketed error code and the two characters that close it. A message without
        // them is kept whole.
        const size_t bracket = what.find("] ");
        if (bracket != std::string::npos) what = what.substr(bracket + 2);
        problem("", "not valid JSON: " + what);
        return std::nullopt;
    }
    // Every repeated key is reported before giving up, so they can all be mended in one go.
    for (const std::string& field : duplicates.found())
        problem(field, "duplicate key");
    if (!duplicates.found().empty()) return std::nullopt;
    if (!value.is_object()) {
        problem("", std::string("must be a JSON object, not ") + type_name(value));
        return std::nullopt;
    }
    return value;
}

// Reports each unknown key and goes on. It looks at this object's own keys only, so a nested
// object needs its own call with its own name in `at`.
void JsonFields::only_known(const Json& object, const std::string& at,
                            std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view name : known)
            found = found || key == name;
        if (!found) problem(field_name(at, key), "is not a field this file can have");
    }
}

// The pointer leads into `object` and lasts only as long as that does. A key holding null counts
// as present, so the callers' type checks refuse it even where the field is optional. Only a
// Required key is reported when absent.
const Json* JsonFields::member(const Json& object, const std::string& at, std::string_view key,
                               Need need) {
    const auto found = object.find(key);
    if (found == object.end()) {
        if (need == Need::Required) problem(field_name(at, key), "is missing");
        return nullptr;
    }
    return &*found;
}

const Json* JsonFields::object(const Json& object, const std::string& at, std::string_view key,
                               Need need) {
    const Json* value = member(object, at, key, need);
    if (!value) return nullptr;
    // Need covers absence only: an optional field of the wrong type is still a problem.
    if (!value->is_object()) {
        problem(field_name(at, key), std::string("must be an object, not ") + type_name(*value));
        return nullptr;
    }
    return value;
}

// Checks the list itself and not its items, whose types are left to the caller.
const Json* JsonFields::array(const Json& object, const std::string& at, std::string_view key,
                              Need need, size_t max_items) {
    const Json* value = member(object, at, key, need);
    if (!value) return nullptr;
    if (!value->is_array()) {
        problem(field_name(at, key), std::string("must be a list, not ") + type_name(*value));
        return nullptr;
    }
    // A list over the limit is refused whole, not cut short; exactly max_items is allowed.
    if (value->size() > max_items) {
        problem(field_name(at, key), "has " + std::to_string(value->size()) + " entries; at most " +
                                         std::to_string(max_items));
        return nullptr;
    }
    return value;
}

// False means `out` was not written, which is no error in itself: an absent optional field gives
// false without a problem. The same holds for the other keyed readers. Both limits are allowed
// values.
bool JsonFields::read(const Json& object, const std::string& at, std::string_view key, Need need,
                      float& out, float low, float high) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    const std::string field = field_name(at, key);
    if (!value->is_number()) {
        problem(field, std::string("must be a number, not ") + type_name(*value));
        return false;
    }
    const double number = value->get<double>();
    // Compared as a double, before narrowing could round a value just outside onto a limit. NaN
    // would slip through both comparisons, so isfinite has to catch it.
    if (!std::isfinite(number) || number < low || number > high) {
        problem(field, "is " + number_text(number) + "; must be from " + number_text(low) + " to " +
                           number_text(high));
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonFields::read(const Json& object, const std::string& at, std::string_view key, Need need,
                      int& out, int low, int high) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    const std::string field = field_name(at, key);
    // The parser stores 3.0 as a floating-point number, so it is refused here although nothing
    // follows the point.
    if (!value->is_number_integer()) {
        problem(field, std::string("must be a whole number, not ") +
                           (value->is_number() ? "a fraction" : type_name(*value)));
        return false;
    }
    // Unsigned values above INT64_MAX are stored apart; both are compared without wrapping.
    const bool too_big = value->is_number_unsigned() ? value->get<uint64_t>() > uint64_t(high)
                                                     : value->get<int64_t>() > high;
    // Non-negative numbers are parsed as unsigned. With low = -5, uint64_t(low) would be enormous
    // and a plain 3 would look too small; the low > 0 test skips that comparison.
    const bool too_small = value->is_number_unsigned()
                               ? low > 0 && value->get<uint64_t>() < uint64_t(low)
                               : value->get<int64_t>() < low;
    if (too_big || too_small) {
        // dump prints every digit, where number_text would round a long number.
        problem(field, "is " + value->dump() + "; must be from " + std::to_string(low) + " to " +
                           std::to_string(high));
        return false;
    }
    // The range check has passed, so the value fits an int and the cast loses nothing.
    out = static_cast<int>(value->get<int64_t>());
    return true;
}

bool JsonFields::read(const Json& object, const std::string& at, std::string_view key, Need need,
                      bool& out) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    // No conversion is made: 0, 1 and the text "true" are all refused.
    if (!value->is_boolean()) {
        problem(field_name(at, key),
                std::string("must be true or false, not ") + type_name(*value));
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool JsonFields::read(const Json& object, const std::string& at, std::string_view key, Need need,
                      std::string& out, size_t max_length) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    const std::string field = field_name(at, key);
    if (!value->is_string()) {
        problem(field, std::string("must be text, not ") + type_name(*value));
        return false;
    }
    // A reference into the parsed value, so an overlong text is refused without being copied.
    // Empty text passes.
    const std::string& text = value->get_ref<const std::string&>();
    // The limit counts UTF-8 bytes, so a letter such as é takes two of them.
    if (text.size() > max_length) {
        problem(field, "is " + std::to_string(text.size()) + " characters long; at most " +
                           std::to_string(max_length));
        return false;
    }
    out = text;
    return true;
}

// Takes the value itself and its full field name, so a list item, which has no key, can be read as
// well. The same limits hold for all three components.
bool JsonFields::read_vec3(const Json& value, const std::string& field, glm::vec3& out, float low,
                           float high) {
    if (!value.is_array() || value.size() != 3) {
        problem(field, std::string("must be a list of 3 numbers, not ") +
                           (value.is_array() ? std::to_string(value.size()) + " entries"
                                             : type_name(value)));
        return false;
    }
    // Gathered apart from `out`, so a bad third number cannot leave `out` half changed.
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        const Json& item = value[i];
        if (!item.is_number()) {
            problem(field + "[" + std::to_string(i) + "]",
                    std::string("must be a number, not ") + type_name(item));
            return false;
        }
        const double number = item.get<double>();
        if (!std::isfinite(number) || number < low || number > high) {
            problem(field + "[" + std::to_string(i) + "]",
                    "is " + number_text(number) + "; must be from " + number_text(low) + " to " +
                        number_text(high));
            return false;
        }
        result[i] = static_cast<float>(number);
    }
    out = result;
    return true;
}

bool JsonFields::read(const Json& object, const std::string& at, std::string_view key, Need need,
                      glm::vec3& out, float low, float high) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    return read_vec3(*value, field_name(at, key), out, low, high);
}

bool JsonFields::read_size(const Json& object, const std::string& at, std::string_view key,
                           Need need, glm::vec3& out, float largest) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    const std::string field = field_name(at, key);
    glm::vec3 size;
    // The lower limit is -largest and not 0, so a flat or negative side reaches the clearer
    // message below. With largest = 100, [5, 0, 2] passes here and fails there, while [5, -200, 2]
    // already fails here.
    if (!read_vec3(*value, field, size, -largest, largest)) return false;
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        problem(field, "every side must be above 0");
        return false;
    }
    out = size;
    return true;
}

bool JsonFields::read_colour(const Json& object, const std::string& at, std::string_view key,
                             Need need, Color& out) {
    const Json* value = member(object, at, key, need);
    if (!value) return false;
    const std::string field = field_name(at, key);
    if (!value->is_array() || (value->size() != 3 && value->size() != 4)) {
        problem(field, "must be [r, g, b] or [r, g, b, a] with whole numbers 0 to 255");
        return false;
    }
    // Alpha starts at 255, so [255, 128, 0] becomes 255, 128, 0, 255 and a colour of three numbers
    // is opaque.
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& item = (*value)[i];
        // Negative numbers are stored signed and the rest unsigned, so each is compared in its own
        // type and a huge value cannot wrap into range. Fractions and other types fall to the last
        // branch and fail its first test.
        const bool ok = item.is_number_integer() && !item.is_number_unsigned()
                            ? item.get<int64_t>() >= 0 && item.get<int64_t>() <= 255
                            : item.is_number_unsigned() && item.get<uint64_t>() <= 255;
        if (!ok) {
            problem(field + "[" + std::to_string(i) + "]",
                    "is " + item.dump() + "; must be a whole number from 0 to 255");
            return false;
        }
        channels[i] = static_cast<int>(item.get<int64_t>());
    }
    out = color_from_rgba8(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace vk
