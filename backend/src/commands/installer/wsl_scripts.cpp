#include <fmt/format.h>

#include "commands/config/file_write.hpp"
#include "commands/installer/scripts.hpp"
#include "commands/installer/templates.hpp"
#include "utils/quote.hpp"

namespace orvane_manager::commands::installer {

using utils::quote::bash_word;

namespace {

// The whole-file writer adds the final line break itself.
std::string_view without_final_break(std::string_view content) {
    if (content.ends_with('\n')) content.remove_suffix(1);
    return content;
}

// Writes `content` to `path` unless something is there already: the user's own settings and
// keys survive a repeated initialisation.
std::string write_if_missing(std::string_view path, std::string_view content, config::FileAccess access,
                             std::string_view delimiter) {
    // The templates never hold a line equal to their delimiter, so the writer cannot refuse.
    const auto write = config::whole_file_write_line(path, without_final_break(content), access, delimiter).value();
    return fmt::format("if [ ! -e {} ]; then\n{}\nfi\n", bash_word(path), write);
}

}  // namespace

std::string folder_exists_line(std::string_view agent_home) {
    return fmt::format("test -d {} && echo yes || echo no", bash_word(agent_home));
}

std::string default_model_line(std::string_view agent_home) {
    return fmt::format("grep -E '^  default:' {} 2>/dev/null | head -1",
                       bash_word(std::string(agent_home) + "/config.yaml"));
}

std::string api_key_line(std::string_view agent_home) {
    return fmt::format(
        "cat {} 2>/dev/null | grep -E '^[A-Z_]+_API_KEY=' | grep -v 'your_key_here' | grep -v '^#' | head -1",
        bash_word(std::string(agent_home) + "/.env"));
}

std::string clone_line(std::string_view repo_url) {
    // "CLONE_DONE" only when the checkout is there: a failed or timed-out clone (git removes its
    // folder) then stops the installation here instead of running the next steps elsewhere.
    return fmt::format(
        "mkdir -p ~/.orvane; cd ~/.orvane; test -d orvane-agent || timeout 120 git clone --depth 1 {} 2>&1; "
        "test -d orvane-agent && echo CLONE_DONE || true",
        bash_word(repo_url));
}

std::string init_config_script(std::string_view agent_home) {
    const std::string home(agent_home);
    const auto h = bash_word(home);
    std::string script = "\n#!/bin/bash\nset -e\n\n";
    script += "echo \"创建配置目录...\"\n";
    script += fmt::format("mkdir -p {}\n", h);
    for (const char* folder : {"/logs", "/memories", "/skills", "/sessions", "/cron"})
        script += fmt::format("mkdir -p {}\n", bash_word(home + folder));
    script += fmt::format("chmod 700 {}\n\n", h);
    script += "echo \"创建配置文件...\"\n";
    script += write_if_missing(home + "/config.yaml", kConfigTemplate, config::FileAccess::standard, "CONFEOF");
    script += "\necho \"创建 .env 文件模板...\"\n";
    script += write_if_missing(home + "/.env", kEnvTemplate, config::FileAccess::owner_only, "ENVEOF");
    script += "\necho \"配置初始化完成!\"\n";
    return script;
}

std::string setup_env_script() {
    return R"(
# Orvane Agent 的虚拟环境加入 PATH
if ! grep -q "orvane-agent/.venv/bin" ~/.bashrc 2>/dev/null; then
    echo "" >> ~/.bashrc
    echo "# Orvane Agent - 自动添加 PATH" >> ~/.bashrc
    echo 'if [ -d "$HOME/.orvane/orvane-agent/.venv/bin" ]; then' >> ~/.bashrc
    echo '    export PATH="$HOME/.orvane/orvane-agent/.venv/bin:$PATH"' >> ~/.bashrc
    echo 'fi' >> ~/.bashrc
    echo "Orvane 环境已添加到 ~/.bashrc"
else
    echo "Orvane 环境已存在于 ~/.bashrc"
fi
)";
}

// A repository host that takes the connection and never answers would hold the update, and a
// worker of the pool, for good: git gives up once nothing has arrived for 30 s.
std::string update_script() {
    return R"(
#!/bin/bash
set -e

echo "停止服务..."
orvane gateway stop 2>/dev/null || true

echo "更新 Orvane..."
cd ~/.orvane/orvane-agent
git -c http.lowSpeedLimit=1 -c http.lowSpeedTime=30 pull
uv pip install -e ".[all]"

echo "验证更新..."
orvane --version

echo "Orvane Agent 已更新!"
)";
}

std::string uninstall_script() {
    return R"(
#!/bin/bash
set -e

echo "停止服务..."
orvane gateway stop 2>/dev/null || true

echo "卸载 Orvane..."
rm -rf ~/.orvane/orvane-agent
rm -rf ~/.local/bin/orvane

echo "Orvane Agent 已卸载"
)";
}

// A host that takes the connection and never answers would hold a worker of the pool for good:
// curl's own bounds end the fetch, which then answers nothing, as any failed fetch does.
std::string release_tag_line(std::string_view release_api_url) {
    return fmt::format("curl -s --connect-timeout 10 --max-time 30 {} | grep tag_name | cut -d'\"' -f4",
                       bash_word(release_api_url));
}

}  // namespace orvane_manager::commands::installer
