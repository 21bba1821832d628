#pragma once
// A small YAML emitter for the agent's files: block style, two-space indentation, no line
// length limit, UTF-8 written as is. Every text is written so that it reads back as exactly
// that text (plain where safe, quoted otherwise, literal blocks for line breaks).
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace orvane_manager::commands::config::yaml {

// A text as the value of an entry or item; `content_indent` is the indentation of a literal
// block's lines. The result holds no final line break.
std::string text_scalar(std::string_view text, int content_indent);

// A text as a mapping key (never a block).
std::string key_scalar(std::string_view text);

// The text as a double-quoted scalar with escapes: valid whatever the text holds, one line.
std::string double_quoted(std::string_view text);

// A JSON number as a YAML number (floats keep a fraction: 3.0, 1.0e+20).
std::string number_scalar(const Json& number);

// Appends " value\n" or "\n" + nested block lines for the value of a mapping entry whose
// "key:" stands at `indent`. Objects become mappings (keys in their stored order), arrays
// block sequences with "- " at `indent`, empty ones {} and [], null the word null.
void append_entry_value(std::string& out, int indent, const Json& value);

}  // namespace orvane_manager::commands::config::yaml
