/*
 * Resolves plain YAML scalars under the core schema. Null and booleans are matched against exact
 * word lists. Integers get a digit-class check, then std::from_chars. Floats are checked against a
 * hand-written grammar before strtod. Integers past the 64-bit ranges become Big with only their
 * sign. int_as_float builds octal and hexadecimal values bit by bit so they round once.
 * reads_as_non_text joins these with the 1.1 words and a number-like prefix test to decide which
 * texts need quoting.
 */
#include "commands/config/yaml_core_schema.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace orvane_manager::commands::config::yaml {

namespace {

// An empty text is false, so "0x" or a lone sign is no integer.
bool all_of(std::string_view s, bool (*pred)(char)) {
    if (s.empty()) return false;
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool one_of(std::string_view s, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (s == w) return true;
    return false;
}

// Non-negative values stay uint64_t, so up to 18446744073709551615 fits. Negative ones must reach
// int64_t. "-9223372036854775808" (magnitude 2^63) gives the int64 minimum, while
// "-9223372036854775809" gives Big{true}. "-0" gives int64 0.
std::optional<Integer> from_digits(std::string_view digits, int base, bool negative) {
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (end != digits.data() + digits.size() && ec != std::errc::result_out_of_range) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return Integer(Big{negative});
    if (!negative) return Integer(magnitude);
    constexpr std::uint64_t min_magnitude = std::uint64_t(1) << 63;
    if (magnitude > min_magnitude) return Integer(Big{true});
    if (magnitude == min_magnitude) return Integer(std::numeric_limits<std::int64_t>::min());
    return Integer(-static_cast<std::int64_t>(magnitude));
}

int digit_value(char c) {
    if (is_digit(c)) return c - '0';
    // OR-ing 0x20 lowercases 'A'..'F', e.g. 'B' (0x42) → 'b' (0x62) → 11.
    return (c | 0x20) - 'a' + 10;  // a-f, either case
}

// The float nearest to an integer written in base 2^bits_per_digit (octal, hexadecimal),
// ties to even, infinite beyond the floats. Each digit adds its bits exactly, so the one
// rounding happens at the end: a digit-by-digit sum of floats would round at every step.
double power_of_two_digits_as_float(std::string_view digits, int bits_per_digit) {
    constexpr int kMantissa = std::numeric_limits<double>::digits;  // 53
    std::uint64_t top = 0;                                          // the leading bits, at most kMantissa + 1 of them
    int top_bits = 0;
    long long dropped_bits = 0;  // bits below `top`
    bool sticky = false;         // whether any dropped bit is set
    for (char c : digits) {
        const int d = digit_value(c);
        for (int b = bits_per_digit - 1; b >= 0; --b) {
            const unsigned bit = (d >> b) & 1;
            // Keeps up to 54 significant bits, the 53-bit mantissa plus one rounding bit. Later
            // bits only count and feed sticky.
            if (top_bits < kMantissa + 1) {
                top = top << 1 | bit;
                if (top != 0) ++top_bits;  // leading zeros count for nothing
            } else {
                ++dropped_bits;
                sticky = sticky || bit;
            }
        }
    }
    // At most 53 significant bits convert to double exactly.
    if (top_bits <= kMantissa) return static_cast<double>(top);  // exact
    // `top` holds one bit below the mantissa: round on it and on the sticky rest.
    const bool round_bit = top & 1;
    std::uint64_t mantissa = top >> 1;
    if (round_bit && (sticky || (mantissa & 1))) ++mantissa;  // 2^53 after a carry is still exact
    const long long exponent = dropped_bits + 1;
    // Exponents beyond max_exponent answer infinity directly, before the narrowing cast to int.
    if (exponent > std::numeric_limits<double>::max_exponent) return HUGE_VAL;
    return std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent));
}

}  // namespace

bool is_null_word(std::string_view s) { return one_of(s, {"", "~", "null", "Null", "NULL"}); }

std::optional<bool> parse_bool(std::string_view s) {
    if (one_of(s, {"true", "True", "TRUE"})) return true;
    if (one_of(s, {"false", "False", "FALSE"})) return false;
    return std::nullopt;
}

std::optional<Integer> parse_int(std::string_view s) {
    // Only lowercase prefixes, and no sign, mark octal or hexadecimal. "0o" alone fails all_of and
    // then fails the decimal check on 'o'.
    if (s.starts_with("0o") && all_of(s.substr(2), is_octal)) return from_digits(s.substr(2), 8, false);
    if (s.starts_with("0x") && all_of(s.substr(2), is_hex)) return from_digits(s.substr(2), 16, false);
    bool negative = false;
    std::string_view digits = s;
    // A sign applies only to decimal. "+0x1F" keeps "0x1F", which is not all digits, so it is
    // refused.
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (!all_of(digits, is_digit)) return std::nullopt;
    return from_digits(digits, 10, negative);
}

double int_as_float(std::string_view s) {
    if (s.starts_with("0o")) return power_of_two_digits_as_float(s.substr(2), 3);
    if (s.starts_with("0x")) return power_of_two_digits_as_float(s.substr(2), 4);
    // Decimal text reaches strtod, which accepts the optional sign parse_int allows.
    return std::strtod(std::string(s).c_str(), nullptr);  // correctly rounded
}

std::optional<double> parse_float(std::string_view s) {
    std::string_view body = s;
    bool negative = false;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Infinity may carry a sign. The NaN words are matched on the unsigned text s, so "-.nan"
    // falls to the grammar and fails at ".n".
    if (one_of(body, {".inf", ".Inf", ".INF"})) return negative ? -HUGE_VAL : HUGE_VAL;
    if (one_of(s, {".nan", ".NaN", ".NAN"})) return std::nan("");
    // [-+]? ( \. [0-9]+ | [0-9]+ ( \. [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
    std::size_t i = 0, int_digits = 0, frac_digits = 0;
    while (i < body.size() && is_digit(body[i])) ++i, ++int_digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && is_digit(body[i])) ++i, ++frac_digits;
        // A lone "." is refused, while "1." and ".5" pass.
        if (int_digits == 0 && frac_digits == 0) return std::nullopt;
    } else if (int_digits == 0) {
        return std::nullopt;
    }
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
        std::size_t exp_digits = 0;
        while (i < body.size() && is_digit(body[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    // Copied into a std::string so strtod reads a terminated buffer.
    std::string text(s.starts_with('+') ? s.substr(1) : s);
    return std::strtod(text.c_str(), nullptr);
}

bool reads_as_non_text(std::string_view s) {
    // The core-schema forms are tested first, then the 1.1 words below.
    if (is_null_word(s) || parse_bool(s) || parse_int(s) || parse_float(s)) return true;
    // The 1.1 booleans, the value and merge keys.
    if (one_of(s, {"y", "Y", "yes", "Yes", "YES", "n", "N", "no", "No", "NO", "on", "On", "ON", "off", "Off", "OFF",
                   "=", "<<"}))
        return true;
    // Anything that starts like a number (0123, 1_000, 1:30, 2001-12-14, +.5, -.inf, 0b101...).
    std::string_view body = s;
    // Strips at most one sign and one dot before the prefix test. "+.5" leaves "5" (true) and
    // "-.inf" leaves "inf" (true). ".hidden" leaves "hidden" (false), and a lone "-" leaves
    // nothing (false).
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
    if (!body.empty() && body[0] == '.') body.remove_prefix(1);
    return !body.empty() &&
           (is_digit(body[0]) || body.starts_with("inf") || body.starts_with("Inf") || body.starts_with("INF") ||
            body.starts_with("nan") || body.starts_with("NaN") || body.starts_with("NAN"));
}

}  // namespace orvane_manager::commands::config::yaml
