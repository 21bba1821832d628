// A skill's text as the inspect sub-command prints it, optionally headed by a front matter
// between "---" lines.
#include "commands/skills/parsers.hpp"
#include "commands/skills/unicode_text.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::skills {

namespace {

// The trimmed rest of a line that starts with `prefix` (no indentation allowed).
std::optional<std::string> field_value(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return std::string(unicode_trim(line.substr(prefix.size())));
}

}  // namespace

FrontMatter parse_skill_front_matter(std::string_view text) {
    FrontMatter fm;
    fm.content = std::string(text);
    constexpr std::string_view kFence = "\n---\n";
    const auto end = text.starts_with("---") ? text.find(kFence) : std::string_view::npos;
    if (end != std::string_view::npos) {
        fm.content = std::string(text.substr(end + kFence.size()));
        for (const auto& line : utils::text::lines(text.substr(3, end - 3))) {
            if (auto v = field_value(line, "description:")) fm.description = std::move(*v);
            else if (auto v = field_value(line, "source:")) fm.source = std::move(*v);
            else if (auto v = field_value(line, "author:")) fm.author = std::move(*v);
            else if (auto v = field_value(line, "version:")) fm.version = std::move(*v);
            else if (auto v = field_value(line, "license:")) fm.license = std::move(*v);
        }
    }
    if (fm.description.empty()) {
        const auto content_lines = utils::text::lines(fm.content);
        if (!content_lines.empty()) fm.description = std::string(unicode_trim(content_lines.front()));
    }
    return fm;
}

}  // namespace orvane_manager::commands::skills
