#pragma once
// How a plain YAML scalar resolves under the YAML 1.2 core schema (null, booleans, integers,
// floats), for the reader, and which texts a writer must quote so that they read back as
// texts under both the 1.2 core schema and the older 1.1 rules that the agent's reader uses.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace orvane_manager::commands::config::yaml {

bool is_null_word(std::string_view s);               // "", "~", "null", "Null", "NULL"
std::optional<bool> parse_bool(std::string_view s);  // true/True/TRUE, false/False/FALSE

// A core-schema integer: decimal with an optional sign, 0o octal or 0x hexadecimal.
// `Big` stands for an integer outside the 64-bit ranges (kept as its text).
struct Big {
    bool negative = false;
};
using Integer = std::variant<std::int64_t, std::uint64_t, Big>;
std::optional<Integer> parse_int(std::string_view s);
// The float nearest to a core-schema integer (any of its forms); infinite beyond the floats.
double int_as_float(std::string_view s);

// A core-schema float (".5", "1.", "1e3", ".inf", ".nan"...).
std::optional<double> parse_float(std::string_view s);

// Whether a plain scalar with this text would be read as anything but this very text by a
// 1.2 core-schema or a 1.1 reader (null, boolean, number, timestamp, merge key...).
bool reads_as_non_text(std::string_view s);

}  // namespace orvane_manager::commands::config::yaml
