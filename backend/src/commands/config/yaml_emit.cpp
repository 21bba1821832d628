#include "commands/config/yaml_emit.hpp"

#include <charconv>

#include <fmt/format.h>

#include "commands/config/yaml_core_schema.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config::yaml {

namespace {

// Code points that YAML cannot hold in plain, single-quoted or block form: C0 controls
// (the line feed is handled apart), DEL, C1 controls, and the characters that 1.1 readers
// take as line breaks or a byte order mark.
bool needs_escape(char32_t cp) {
    return (cp < 0x20 && cp != '\n') || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0xFEFF;
}

// Decodes one UTF-8 character at `i` (valid UTF-8 assumed; a stray byte counts as itself).
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    return cp;
}

bool has_escapable(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (needs_escape(next_code_point(s, i))) return true;
    return false;
}

constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";

// Plain only when no YAML reader could take it for anything but this text.
bool can_be_plain(std::string_view s) {
    if (s.empty() || s.find('\n') != std::string_view::npos || has_escapable(s)) return false;
    if (utils::text::is_space(s.front()) || utils::text::is_space(s.back())) return false;
    if (kIndicators.find(s.front()) != std::string_view::npos) return false;
    if (s.find(": ") != std::string_view::npos || s.find(" #") != std::string_view::npos || s.back() == ':')
        return false;
    if (s.find_first_of(",[]{}") != std::string_view::npos) return false;  // flow indicators, were it ever in flow
    if (s.starts_with("...")) return false;
    return !reads_as_non_text(s);
}

std::string single_quoted(std::string_view s) { return "'" + utils::text::replace_all(s, "'", "''") + "'"; }

// A literal block holds any text of printable lines that is not only line breaks. Two or more
// final line breaks would need the keep indicator, which takes in every empty line after it,
// the here-document's own included, when the text is the file's last value.
bool can_be_block(std::string_view s) {
    return !has_escapable(s) && s.find_first_not_of('\n') != std::string_view::npos && !s.ends_with("\n\n");
}

std::string literal_block(std::string_view s, int content_indent) {
    std::string header = "|";
    // The first line decides the indentation when none is given; give it when that line is
    // empty or begins with a space.
    if (s.front() == ' ' || s.front() == '\n') header += "2";
    std::string_view body = s;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);  // clipped: the one final line break
    } else {
        header += "-";
    }
    std::string out = header;
    const std::string pad(static_cast<std::size_t>(content_indent), ' ');
    std::size_t start = 0;
    while (true) {
        const auto end = body.find('\n', start);
        const auto line = body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        out += '\n';
        if (!line.empty()) out += pad + std::string(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

void append_indent(std::string& out, int indent) { out.append(static_cast<std::size_t>(indent), ' '); }

std::string scalar_of(const Json& v, int content_indent) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: return text_scalar(v.get_ref<const std::string&>(), content_indent);
        case Json::value_t::object: return "{}";
        case Json::value_t::array: return "[]";
        default: return number_scalar(v);
    }
}

void append_mapping(std::string& out, int indent, const Json& object, bool first_inline);
void append_sequence(std::string& out, int indent, const Json& array, bool first_inline);

// Readers take an implicit key of at most 1024 characters; a longer one is written as an
// explicit entry, "? key" and ": value" on lines of their own.
constexpr std::size_t kLongestImplicitKey = 1000;

void append_mapping(std::string& out, int indent, const Json& object, bool first_inline) {
    bool first = true;
    for (const auto& [key, value] : object.items()) {
        if (!(first && first_inline)) append_indent(out, indent);
        first = false;
        const auto written = key_scalar(key);
        if (written.size() <= kLongestImplicitKey) {
            out += written;
            out += ':';
            append_entry_value(out, indent, value);
        } else {
            out += "? " + written + "\n";
            append_indent(out, indent);
            out += ':';
            append_entry_value(out, indent + 2, value);
        }
    }
}

void append_sequence(std::string& out, int indent, const Json& array, bool first_inline) {
    bool first = true;
    for (const auto& item : array) {
        if (!(first && first_inline)) append_indent(out, indent);
        first = false;
        out += "- ";
        if (item.is_object() && !item.empty()) {
            append_mapping(out, indent + 2, item, true);
        } else if (item.is_array() && !item.empty()) {
            append_sequence(out, indent + 2, item, true);
        } else {
            out += scalar_of(item, indent + 2);
            out += '\n';
        }
    }
}

}  // namespace

std::string double_quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t cp = next_code_point(s, i);
        switch (cp) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case 0x2028: out += "\\L"; break;
            case 0x2029: out += "\\P"; break;
            default:
                if (needs_escape(cp))
                    out += cp < 0x80 ? fmt::format("\\x{:02X}", static_cast<unsigned>(cp))
                                     : fmt::format("\\u{:04X}", static_cast<unsigned>(cp));
                else out.append(s.substr(start, i - start));
        }
    }
    return out + "\"";
}

std::string text_scalar(std::string_view s, int content_indent) {
    if (can_be_plain(s)) return std::string(s);
    if (s.find('\n') != std::string_view::npos && can_be_block(s)) return literal_block(s, content_indent);
    if (!has_escapable(s) && s.find('\n') == std::string_view::npos) return single_quoted(s);
    return double_quoted(s);
}

std::string key_scalar(std::string_view s) {
    if (can_be_plain(s)) return std::string(s);
    if (!has_escapable(s) && s.find('\n') == std::string_view::npos) return single_quoted(s);
    return double_quoted(s);
}

std::string number_scalar(const Json& v) {
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    const double d = v.get<double>();
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos) return text + ".0";  // JSON holds no nan or inf
    if (const auto e = text.find('e'); e != std::string::npos && text.find('.') == std::string::npos)
        text.insert(e, ".0");  // 1e+20 -> 1.0e+20, a float for every reader
    return text;
}

void append_entry_value(std::string& out, int indent, const Json& value) {
    if (value.is_object() && !value.empty()) {
        out += '\n';
        append_mapping(out, indent + 2, value, false);
    } else if (value.is_array() && !value.empty()) {
        out += '\n';
        append_sequence(out, indent, value, false);
    } else {
        out += ' ';
        out += scalar_of(value, indent + 2);
        out += '\n';
    }
}

}  // namespace orvane_manager::commands::config::yaml
