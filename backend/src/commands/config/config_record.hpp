#pragma once
// The agent configuration record: six sections of optional fields and two free values.
// Unset is a state of its own (an unset text is not "", an unset section is not an empty
// one), so every entry is an optional. The field tables drive the JSON and YAML readers
// and writers, which keep the declaration order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/json.hpp"

namespace orvane_manager::commands::config {

template <class Owner, class T>
struct Field {
    std::string_view name;
    std::optional<T> Owner::*member;
};

template <class Owner, class T>
constexpr Field<Owner, T> field(std::string_view name, std::optional<T> Owner::*member) {
    return {name, member};
}

struct ModelConfig {
    std::optional<std::string> default_;  // the YAML/JSON key is "default"
    std::optional<std::string> provider;
    std::optional<std::string> base_url;
    std::optional<std::uint32_t> context_length;

    static constexpr std::string_view kStruct = "ModelConfig";
    static constexpr auto fields() {
        return std::tuple{field("default", &ModelConfig::default_), field("provider", &ModelConfig::provider),
                          field("base_url", &ModelConfig::base_url),
                          field("context_length", &ModelConfig::context_length)};
    }
    bool operator==(const ModelConfig&) const = default;
};

struct TerminalConfig {
    std::optional<std::string> backend;
    std::optional<std::string> cwd;
    std::optional<std::uint32_t> timeout;
    std::optional<std::string> docker_image;

    static constexpr std::string_view kStruct = "TerminalConfig";
    static constexpr auto fields() {
        return std::tuple{field("backend", &TerminalConfig::backend), field("cwd", &TerminalConfig::cwd),
                          field("timeout", &TerminalConfig::timeout),
                          field("docker_image", &TerminalConfig::docker_image)};
    }
    bool operator==(const TerminalConfig&) const = default;
};

struct MemoryConfig {
    std::optional<bool> memory_enabled;
    std::optional<bool> user_profile_enabled;
    std::optional<std::uint32_t> memory_char_limit;
    std::optional<std::uint32_t> user_char_limit;

    static constexpr std::string_view kStruct = "MemoryConfig";
    static constexpr auto fields() {
        return std::tuple{field("memory_enabled", &MemoryConfig::memory_enabled),
                          field("user_profile_enabled", &MemoryConfig::user_profile_enabled),
                          field("memory_char_limit", &MemoryConfig::memory_char_limit),
                          field("user_char_limit", &MemoryConfig::user_char_limit)};
    }
    bool operator==(const MemoryConfig&) const = default;
};

struct DisplayConfig {
    std::optional<std::string> tool_progress;
    std::optional<bool> streaming;
    std::optional<bool> compact;

    static constexpr std::string_view kStruct = "DisplayConfig";
    static constexpr auto fields() {
        return std::tuple{field("tool_progress", &DisplayConfig::tool_progress),
                          field("streaming", &DisplayConfig::streaming), field("compact", &DisplayConfig::compact)};
    }
    bool operator==(const DisplayConfig&) const = default;
};

struct TtsConfig {
    std::optional<std::string> provider;

    static constexpr std::string_view kStruct = "TtsConfig";
    static constexpr auto fields() { return std::tuple{field("provider", &TtsConfig::provider)}; }
    bool operator==(const TtsConfig&) const = default;
};

struct SttConfig {
    std::optional<std::string> provider;

    static constexpr std::string_view kStruct = "SttConfig";
    static constexpr auto fields() { return std::tuple{field("provider", &SttConfig::provider)}; }
    bool operator==(const SttConfig&) const = default;
};

// A free value holds any JSON value except null (null means unset); `Json` keeps object keys
// in ascending byte order.
struct OrvaneConfig {
    std::optional<ModelConfig> model;
    std::optional<TerminalConfig> terminal;
    std::optional<MemoryConfig> memory;
    std::optional<DisplayConfig> display;
    std::optional<TtsConfig> tts;
    std::optional<SttConfig> stt;
    std::optional<Json> mcp_servers;
    std::optional<Json> skills;

    static constexpr std::string_view kStruct = "OrvaneConfig";
    static constexpr auto fields() {
        return std::tuple{field("model", &OrvaneConfig::model),
                          field("terminal", &OrvaneConfig::terminal),
                          field("memory", &OrvaneConfig::memory),
                          field("display", &OrvaneConfig::display),
                          field("tts", &OrvaneConfig::tts),
                          field("stt", &OrvaneConfig::stt),
                          field("mcp_servers", &OrvaneConfig::mcp_servers),
                          field("skills", &OrvaneConfig::skills)};
    }
    bool operator==(const OrvaneConfig&) const = default;
};

// Calls `f(field)` for each field of a record type, in declaration order.
template <class Record, class F>
constexpr void for_each_field(F&& f) {
    std::apply([&](const auto&... fs) { (f(fs), ...); }, Record::fields());
}

template <class Record>
constexpr std::size_t field_count() {
    return std::tuple_size_v<decltype(Record::fields())>;
}

// Sections are the record entries that are themselves records.
template <class T>
concept Section = requires {
    T::fields();
};

}  // namespace orvane_manager::commands::config
