#pragma once
// The input of one fuzz run as text, and a split of it into two texts for readers that take
// two (a key and a file, a name and an output).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace orvane_fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The part before the first NUL byte and the part after it (the whole input and "" if none).
inline std::pair<std::string_view, std::string_view> split_at_nul(std::string_view input) {
    const auto nul = input.find('\0');
    if (nul == std::string_view::npos) return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

// Stops the run as a crash when a property of the readers does not hold.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace orvane_fuzz
