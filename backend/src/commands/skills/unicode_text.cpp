/*
 * Trims and lower-cases UTF-8 text with ICU. unicode_trim walks code points inward from each end
 * while they have the White_Space property and returns a view into the input, so the input must
 * outlive the result. unicode_lower round-trips through an ICU string.
 */
#include "commands/skills/unicode_text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace orvane_manager::commands::skills {

namespace {

// Decodes the character that starts at `i`; an ill-formed sequence reads as a non-space.
UChar32 code_point_at(std::string_view s, std::size_t& i) {
    UChar32 c = 0;
    int32_t pos = static_cast<int32_t>(i);
    U8_NEXT(s.data(), pos, static_cast<int32_t>(s.size()), c);
    i = static_cast<std::size_t>(pos);
    return c;
}

// Moves end back to the start of the previous character; an ill-formed sequence gives a negative
// value, which is_white_space treats as non-space.
UChar32 code_point_before(std::string_view s, std::size_t& end) {
    UChar32 c = 0;
    int32_t pos = static_cast<int32_t>(end);
    U8_PREV(s.data(), 0, pos, c);
    end = static_cast<std::size_t>(pos);
    return c;
}

bool is_white_space(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

}  // namespace

std::string_view unicode_trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!is_white_space(code_point_at(s, next))) break;
        begin = next;
    }
    std::size_t end = s.size();
    while (end > begin) {
        std::size_t before = end;
        if (!is_white_space(code_point_before(s, before))) break;
        end = before;
    }
    // Example: a no-break space, "abc" and an ideographic space trim to "abc"; input made only of
    // spaces gives an empty view.
    return s.substr(begin, end - begin);
}

std::string unicode_lower(std::string_view s) {
    // The root locale: language-neutral full case mapping.
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace orvane_manager::commands::skills
