/*
 * Reads or updates one key of the agent's ".env" in the current WSL distribution. Reads go through
 * read_agent_file with output marked secret. Writes go to upsert_env_value, which checks, locks
 * and stages the change.
 */
#include "commands/config/env_commands.hpp"

#include "commands/config/agent_files.hpp"
#include "commands/config/env_file.hpp"
#include "commands/config/file_read.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

namespace shell = utils::shell;

Result<std::optional<std::string>> get_env_value(const std::string& key) {
    log::info(kTarget, "[配置] 获取环境变量: {}", key);
    auto out = read_agent_file(utils::wsl::current_distro(), env_file_path(), shell::Secret::yes);
    // Without WSL there is no value; a file that cannot be read is no empty file.
    if (!out && out.error().file) return fail("读取 .env 失败: " + out.error().message);
    // A read failure that is not a file error (no WSL) gives no value, as does a blank file.
    if (!out || utils::text::trim(*out).empty()) return std::nullopt;
    return find_env_value(*out, key);
}

Result<std::string> save_env_value(const std::string& key, const std::string& value) {
    log::info(kTarget, "[配置] 保存环境变量: {}", key);
    const auto path = env_file_path();
    // Key and value checks happen inside upsert_env_value, and their message is returned here
    // unchanged.
    if (auto saved = upsert_env_value(utils::wsl::current_distro(), path, key, value); !saved)
        return fail(saved.error());
    return "环境变量已保存";
}

}  // namespace orvane_manager::commands::config
