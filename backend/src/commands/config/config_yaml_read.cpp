// Reading "config.yaml" into the record with yaml-cpp. yaml-cpp leaves duplicate keys visible
// when iterating and marks quoted scalars with the tag "!"; the core-schema resolution of
// plain scalars is ours (yaml_core_schema).
#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "commands/config/config_yaml.hpp"
#include "commands/config/yaml_core_schema.hpp"
#include "commands/config/yaml_document_survey.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::config {

namespace {

constexpr std::string_view kStrTag = "tag:yaml.org,2002:str";

// Quoted, block and !!str scalars are texts; plain ones resolve by the core schema.
bool is_plain(const YAML::Node& node) { return node.Tag() != "!" && node.Tag() != kStrTag; }

// A scalar's text. yaml-cpp reads the escapes "\\N" and "\\_" of a double-quoted scalar as the
// lone bytes 0x85 and 0xA0 instead of U+0085 and U+00A0 in UTF-8; where such a byte is not part
// of a UTF-8 sequence it is one of these, and is read as the character it stands for.
std::string scalar_text(const YAML::Node& node) {
    const std::string& s = node.Scalar();
    if (s.find_first_of("\x85\xA0") == std::string::npos) return s;
    std::string text;
    text.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        if (const auto n = utils::text::utf8_sequence_length(s, i)) {
            text.append(s, i, n);
            i += n;
            continue;
        }
        const auto byte = static_cast<unsigned char>(s[i++]);
        if (byte == 0x85 || byte == 0xA0) text += '\xC2';
        text += static_cast<char>(byte);
    }
    return text;
}

std::string describe(const YAML::Node& node) {
    switch (node.Type()) {
        case YAML::NodeType::Null: return "unit value";
        case YAML::NodeType::Sequence: return "sequence";
        case YAML::NodeType::Map: return "map";
        case YAML::NodeType::Scalar: {
            const std::string s = scalar_text(node);
            if (is_plain(node)) {
                if (auto b = yaml::parse_bool(s)) return fmt::format("boolean `{}`", *b);
                if (yaml::parse_int(s)) return fmt::format("integer `{}`", s);
                if (yaml::parse_float(s)) return fmt::format("floating point `{}`", s);
            }
            return "string " + utils::text::debug_quoted(s);
        }
        default: return "value";
    }
}

std::string at(const YAML::Node& node) {
    const auto mark = node.Mark();
    if (mark.is_null()) return "";
    return fmt::format(" at line {} column {}", mark.line + 1, mark.column + 1);
}

std::string path_prefix(const std::string& path) { return path.empty() ? "" : path + ": "; }

std::string type_error(const std::string& path, const YAML::Node& node, std::string_view expected) {
    return fmt::format("{}invalid type: {}, expected {}{}", path_prefix(path), describe(node), expected, at(node));
}

std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

Result<Json> free_value(const YAML::Node& node, const std::string& path);

Result<Json> free_scalar(const YAML::Node& node) {
    const std::string s = scalar_text(node);
    if (!is_plain(node)) return Json(s);
    if (auto b = yaml::parse_bool(s)) return Json(*b);
    if (auto i = yaml::parse_int(s)) {
        if (auto* v = std::get_if<std::int64_t>(&*i)) return Json(*v);
        if (auto* v = std::get_if<std::uint64_t>(&*i)) return Json(*v);
        // Beyond 64 bits: the nearest float, or null beyond the floats, as for ".inf".
        const double nearest = yaml::int_as_float(s);
        return std::isfinite(nearest) ? Json(nearest) : Json(nullptr);
    }
    if (auto f = yaml::parse_float(s)) {
        if (!std::isfinite(*f)) return Json(nullptr);  // JSON holds no infinity or NaN
        return Json(*f);
    }
    return Json(s);
}

Result<Json> free_value(const YAML::Node& node, const std::string& path) {
    switch (node.Type()) {
        case YAML::NodeType::Null: return Json(nullptr);
        case YAML::NodeType::Scalar: return free_scalar(node);
        case YAML::NodeType::Sequence: {
            Json array = Json::array();
            std::size_t index = 0;
            for (const auto& item : node) {
                auto v = free_value(item, fmt::format("{}[{}]", path, index++));
                if (!v) return v;
                array.push_back(std::move(*v));
            }
            return array;
        }
        case YAML::NodeType::Map: {
            Json object = Json::object();
            for (const auto& entry : node) {
                const YAML::Node& key = entry.first;
                std::string name;
                if (key.IsScalar()) name = scalar_text(key);
                else if (key.IsNull()) name = "null";
                else return fail(type_error(path, key, "a string"));
                auto v = free_value(entry.second, join(path, name));
                if (!v) return v;
                object[name] = std::move(*v);  // a key given twice keeps its later value
            }
            return object;
        }
        default: return Json(nullptr);
    }
}

Result<std::string> read_text(const YAML::Node& node, const std::string& path) {
    if (!node.IsScalar()) return fail(type_error(path, node, "a string"));
    return scalar_text(node);
}

Result<std::uint32_t> read_u32(const YAML::Node& node, const std::string& path) {
    if (!node.IsScalar() || !is_plain(node)) return fail(type_error(path, node, "u32"));
    const auto i = yaml::parse_int(node.Scalar());
    if (!i) return fail(type_error(path, node, "u32"));
    if (const auto* v = std::get_if<std::uint64_t>(&*i); v && *v <= 0xFFFFFFFFull)
        return static_cast<std::uint32_t>(*v);
    return fail(fmt::format("{}invalid value: {}, expected u32{}", path_prefix(path), describe(node), at(node)));
}

Result<bool> read_flag(const YAML::Node& node, const std::string& path) {
    if (node.IsScalar() && is_plain(node))
        if (auto b = yaml::parse_bool(node.Scalar())) return *b;
    return fail(type_error(path, node, "a boolean"));
}

template <class T>
Result<T> read_value(const YAML::Node& node, const std::string& path);

template <Section S>
Result<S> read_record(const YAML::Node& node, const std::string& path) {
    if (!node.IsMap()) return fail(type_error(path, node, fmt::format("struct {}", S::kStruct)));
    S record;
    std::set<std::string, std::less<>> seen;
    for (const auto& entry : node) {
        const YAML::Node& key = entry.first;
        if (!key.IsScalar()) continue;
        const std::string& name = key.Scalar();
        std::string error;
        bool declared = false;
        for_each_field<S>([&](const auto& f) {
            if (declared || f.name != name) return;
            declared = true;
            if (!seen.insert(name).second) {
                error = fmt::format("{}duplicate field `{}`{}", path_prefix(path), name, at(key));
                return;
            }
            const YAML::Node& value = entry.second;
            if (value.IsNull()) return;  // null leaves the field unset
            using T = typename std::remove_reference_t<decltype(record.*(f.member))>::value_type;
            auto read = read_value<T>(value, join(path, name));
            if (read) record.*(f.member) = std::move(*read);
            else error = std::move(read.error());
        });
        if (!error.empty()) return fail(std::move(error));
    }
    return record;
}

template <class T>
Result<T> read_value(const YAML::Node& node, const std::string& path) {
    if constexpr (std::is_same_v<T, std::string>) return read_text(node, path);
    else if constexpr (std::is_same_v<T, std::uint32_t>) return read_u32(node, path);
    else if constexpr (std::is_same_v<T, bool>) return read_flag(node, path);
    else if constexpr (std::is_same_v<T, Json>) return free_value(node, path);
    else return read_record<T>(node, path);
}

// yaml-cpp takes a NUL byte in a plain scalar for an escape ("\0N" reads as a lone 0x85 byte,
// not even UTF-8); YAML allows no NUL in a file at all, so the file is refused.
Result<void> refuse_nul(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul == std::string_view::npos) return {};
    const auto line_start = text.rfind('\n', nul) + 1;  // npos + 1 is 0
    const auto before = text.substr(line_start, nul - line_start);
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
    const auto column = std::count_if(before.begin(), before.end(), [](char c) { return (c & 0xC0) != 0x80; }) + 1;
    return fail(fmt::format("control characters are not allowed at line {} column {}", line, column));
}

}  // namespace

Result<OrvaneConfig> parse_config_yaml(std::string_view text) {
    YAML::Node document;
    try {
        // Not YAML::LoadAll: it loops for ever on a document that yaml-cpp reads without
        // consuming it (a "," where a node should start), and it builds every document first.
        if (auto clean = refuse_nul(text); !clean) return fail(std::move(clean.error()));
        if (auto surveyed = yaml::survey_documents(text, yaml::expansion_budget(text.size())); !surveyed)
            return fail(std::move(surveyed.error()));
        document = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        if (e.mark.is_null()) return fail(e.msg);
        return fail(fmt::format("{} at line {} column {}", e.msg, e.mark.line + 1, e.mark.column + 1));
    }
    if (document.IsNull()) return OrvaneConfig{};
    return read_record<OrvaneConfig>(document, "");
}

}  // namespace orvane_manager::commands::config
