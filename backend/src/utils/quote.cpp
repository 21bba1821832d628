/*
 * Escapes text for the places commands are built: bash single-quoted words, grep and sed basic
 * regular expressions, sed replacements and Windows command lines. Each function walks its input
 * byte by byte and escapes or wraps what the target syntax would read as syntax, so the value
 * arrives literally.
 */
#include "utils/quote.hpp"

namespace orvane_manager::utils::quote {

std::string bash_word(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        // A quote ends the word, adds an escaped quote outside it and reopens it; every other
        // byte, line feeds included, stays literal inside the quotes.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string grep_basic_pattern(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '.' || c == '[' || c == ']' || c == '*' || c == '^' || c == '$') out += '\\';
        out += c;
    }
    return out;
}

std::string sed_pattern(std::string_view value, char delimiter) {
    std::string out;
    for (char c : value) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // With delimiter '/', the value a/b becomes a\/b, so it cannot end the s/// pattern early.
        if (c == '\\' || c == '.' || c == '[' || c == ']' || c == '*' || c == '^' || c == '$' || c == delimiter)
            out += '\\';
        out += c;
    }
    return out;
}

std::string sed_replacement(std::string_view value, char delimiter) {
    std::string out;
    for (char c : value) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // In a replacement & stands for the whole match, so 1&2 becomes 1\&2.
        if (c == '\\' || c == '&' || c == delimiter) out += '\\';
        out += c;
    }
    return out;
}

std::string windows_argument(std::string_view arg) {
    const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string_view::npos;
    std::string out;
    if (quote) out += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else {
            // Example: a\"b becomes a\\\"b; three backslashes before the quote read back as one
            // backslash and a literal quote.
            if (c == '"') out.append(backslashes + 1, '\\');  // doubled, plus one for the quote
            backslashes = 0;
        }
        out += c;
    }
    if (quote) {
        out.append(backslashes, '\\');  // trailing backslashes doubled before the closing quote
        out += '"';
    }
    return out;
}

std::string windows_command_line(std::string_view program_path, const std::vector<std::string>& args) {
    std::string line = "\"" + std::string(program_path) + "\"";
    for (const auto& arg : args) line += " " + windows_argument(arg);
    return line;
}

}  // namespace orvane_manager::utils::quote
