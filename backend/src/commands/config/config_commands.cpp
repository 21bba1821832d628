#include "commands/config/config_commands.hpp"

#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/config_yaml.hpp"
#include "commands/config/file_read.hpp"
#include "commands/config/file_write.hpp"
#include "core/log.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

using utils::quote::bash_word;
namespace shell = utils::shell;

// The file's text may hold tokens (mcp_servers, skill settings): its runs are marked secret.

Result<OrvaneConfig> get_config() {
    log::info(kTarget, "[配置] 获取 Orvane 配置");
    auto out = read_agent_file(utils::wsl::current_distro(), config_file_path(), shell::Secret::yes);
    // Without WSL there is no file; one that cannot be read is no empty file.
    if (!out && out.error().file) return fail("读取 config.yaml 失败: " + out.error().message);
    if (!out || utils::text::trim(*out).empty()) return OrvaneConfig{};
    auto config = parse_config_yaml(*out);
    if (!config) return fail("解析配置失败: " + config.error());
    return config;
}

Result<std::string> save_config(const OrvaneConfig& config) {
    log::info(kTarget, "[配置] 保存 Orvane 配置");
    const auto home = utils::wsl::agent_home();
    const auto distro = utils::wsl::current_distro();
    if (auto made = shell::run_wsl_command(distro, fmt::format("mkdir -p {}", bash_word(home + "/logs"))); !made)
        return fail(made.error());
    auto written = write_whole_file(distro, home + "/config.yaml", render_config_yaml(config), FileAccess::standard,
                                    shell::Secret::yes);
    if (!written) return fail(written.error());
    return "配置已保存";
}

}  // namespace orvane_manager::commands::config
