// Writing the record as "config.yaml": our own emitter, because the layout is exact.
#include "commands/config/config_yaml.hpp"
#include "commands/config/yaml_emit.hpp"

namespace orvane_manager::commands::config {

namespace {

template <class T>
void append_field_value(std::string& out, const std::optional<T>& value, int indent) {
    // Every unset entry or section field is written as " null" right after its colon.
    if (!value) {
        out += " null\n";
    } else if constexpr (std::is_same_v<T, std::string>) {
        // The text scalar is given the nested indent, two deeper than its key.
        out += ' ' + yaml::text_scalar(*value, indent + 2) + '\n';
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        out += ' ' + std::to_string(*value) + '\n';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += *value ? " true\n" : " false\n";
    } else if constexpr (std::is_same_v<T, Json>) {
        yaml::append_entry_value(out, indent, *value);
    } else {
        // A set section ends its key's line, and each of its fields goes two spaces deeper. For
        // example, a set model gives "model:" and then "  default:" on the next line.
        out += '\n';
        for_each_field<T>([&](const auto& f) {
            out.append(static_cast<std::size_t>(indent + 2), ' ');
            out += f.name;
            out += ':';
            append_field_value(out, (*value).*(f.member), indent + 2);
        });
    }
}

}  // namespace

std::string render_config_yaml(const OrvaneConfig& config) {
    std::string out;
    // Top-level keys start at column 0 in declaration order. Nothing is added after the last
    // entry's output.
    for_each_field<OrvaneConfig>([&](const auto& f) {
        out += f.name;
        out += ':';
        append_field_value(out, config.*(f.member), 0);
    });
    return out;
}

}  // namespace orvane_manager::commands::config
