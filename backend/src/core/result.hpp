#pragma once
// Errors are values: a command or helper answers either its value or a user-facing text.
#include <expected>
#include <string>

namespace orvane_manager {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace orvane_manager
