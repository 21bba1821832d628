#pragma once
// Small text helpers shared by every module: trimming, line splitting, UTF-8 repair.
#include <string>
#include <string_view>
#include <vector>

namespace orvane_manager::utils::text {

bool is_space(char c);
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

std::vector<std::string> split(std::string_view s, char separator);
// Lines at each line feed; a carriage return before the line feed belongs to the break.
// A final line feed does not start another (empty) line.
std::vector<std::string> lines(std::string_view s);

std::string ascii_lower(std::string_view s);
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
bool contains(std::string_view haystack, std::string_view needle);

// Length of the valid UTF-8 sequence that starts at s[i], or 0 if none starts there.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i);

// Bytes to valid UTF-8: each invalid sequence (its maximal prefix) becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// How many UTF-16 code units the text takes once converted (an invalid byte counts as one).
std::size_t utf16_length(std::string_view s);

// The longest prefix of at most `max_bytes` bytes that does not split a UTF-8 character.
std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes);

// A text in double quotes with \\, \", \n, \r, \t and control characters escaped.
std::string debug_quoted(std::string_view s);

}  // namespace orvane_manager::utils::text
