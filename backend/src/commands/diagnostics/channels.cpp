// The messaging channel commands: reads, saves and presence tests of one platform's lines.
#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/env_file.hpp"
#include "commands/diagnostics/diagnostics.hpp"
#include "commands/diagnostics/one_liners.hpp"
#include "commands/diagnostics/platforms.hpp"
#include "core/log.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::diagnostics {

namespace shell = utils::shell;

// A failed run gives none, and so does an output that trims to nothing; otherwise the trimmed
// output is the value.
std::optional<std::string> read_wsl_value(const shell::Distro& distro, std::string_view env_path,
                                          std::string_view key) {
    // The output is the value itself.
    auto out = shell::run_wsl_command(distro, read_value_line(key, env_path), shell::Secret::yes);
    if (!out) return std::nullopt;
    return value_of_output(*out);
}

// Each key the platform lists is read by its own WSL run. record_from_values then maps the
// results, in the order of keys_to_read, onto the record. An unknown platform gives none before
// any value is read.
std::optional<ChannelConfig> get_channel_config(const std::string& platform) {
    log::info(kTarget, "[消息平台] 获取配置: {}", platform);
    const auto distro = utils::wsl::current_distro();
    const auto path = config::env_file_path();
    const Platform* p = find_platform(platform);
    if (!p) return std::nullopt;
    std::vector<std::optional<std::string>> values;
    for (auto key : keys_to_read(*p)) values.push_back(read_wsl_value(distro, path, key));
    return record_from_values(*p, values);
}

// An unknown platform fails before any line is written.
Result<std::string> save_channel_config(const ChannelConfig& config) {
    log::info(kTarget, "[消息平台] 保存配置: {}", config.platform);
    const auto distro = utils::wsl::current_distro();
    const auto path = config::env_file_path();
    const Platform* p = find_platform(config.platform);
    if (!p) return fail(fmt::format("不支持的平台: {}", config.platform));
    // Line by line: the first failing line ends the save; the lines before it stay.
    for (const auto& [key, value] : settings_to_save(*p, config))
        if (auto saved = config::upsert_env_value(distro, path, key, value); !saved) return fail(saved.error());
    log::info(kTarget, "[消息平台] ✓ {} 配置已保存", config.platform);
    return fmt::format("{} 配置已保存", config.platform);
}

OrderedJson test_channel_connection(const std::string& platform) {
    log::info(kTarget, "[消息平台] 测试连接: {}", platform);
    const auto distro = utils::wsl::current_distro();
    const auto path = config::env_file_path();
    const Platform* p = find_platform(platform);
    bool configured = false;
    // A platform with a switch key counts as configured without looking at the file. Otherwise the
    // file must hold a line matching its test key. An unknown platform stays unconfigured and no
    // command runs.
    if (p && !p->switch_key.empty()) configured = true;
    else if (p) configured = answered_yes(shell::run_wsl_command(distro, presence_test_line(p->test_key, path)));

    OrderedJson result = OrderedJson::object();
    result["success"] = configured;
    result["platform"] = platform;
    result["message"] =
        configured ? fmt::format("{} 配置已就绪", platform) : fmt::format("{} 未配置，请先保存配置", platform);
    // Only the file is examined and nothing is timed, so there is never a latency to report.
    result["latency_ms"] = nullptr;
    return result;
}

// Only logs and echoes the platform name; no check is made.
std::string test_channel(const std::string& platform) {
    log::info(kTarget, "[诊断] 测试消息平台: {}", platform);
    return fmt::format("{} 平台配置测试", platform);
}

}  // namespace orvane_manager::commands::diagnostics
