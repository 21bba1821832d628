#pragma once
// Errors are values: a command or helper answers either its value or a user-facing text.
#include <expected>
#include <string>
#include <utility>

namespace orvane_manager {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

namespace detail {
template <class T>
T take_value(Result<T>& result) {
    return std::move(*result);
}
inline void take_value(Result<void>&) {}
}  // namespace detail

}  // namespace orvane_manager

// `auto v = ORVANE_TRY(expr);`: the value of a Result, or else the enclosing function returns its
// error text unchanged. A statement expression (GCC and clang), so it works inside expressions.
#define ORVANE_TRY(...)                                                                              \
    ({                                                                                               \
        auto orvane_try_result = (__VA_ARGS__);                                                      \
        if (!orvane_try_result) return ::orvane_manager::fail(std::move(orvane_try_result.error())); \
        ::orvane_manager::detail::take_value(orvane_try_result);                                     \
    })
