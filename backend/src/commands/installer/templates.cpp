/*
 * Defines the text of the two first configuration files that init_orvane_config writes into the
 * agent home. The raw strings are the file contents exactly, so the YAML indentation matters and
 * every line, including the last, ends with a line break.
 */
#include "commands/installer/templates.hpp"

namespace orvane_manager::commands::installer {

// The Windows folder is a fixed value of the template, not the current user's folder.
const std::string_view kConfigTemplate = R"(model:
  default: openrouter/anthropic/claude-sonnet-4
  provider: openrouter

terminal:
  backend: local
  cwd: /mnt/c/Users/Administrator
  timeout: 180
  shell_cmd: "powershell.exe -NoProfile -Command"
  env:
    PATH: "/mnt/c/Windows:/mnt/c/Windows/System32"

browser:
  backend: playwright
  headless: false
  browser: chromium

file:
  base_dir: /mnt/c/Users/Administrator

memory:
  memory_enabled: true
  user_profile_enabled: true
  memory_char_limit: 2200
  user_char_limit: 1375

display:
  tool_progress: all

skills:
  enabled:
    - web
    - terminal
    - file
    - browser
    - memory
)";

// The OPENROUTER_API_KEY line holds kKeyPlaceholder, so holds_api_key reports no key until the
// user replaces that value.
const std::string_view kEnvTemplate = R"(# AI Provider API Keys（必填，选一个）
OPENROUTER_API_KEY=your_key_here
# ANTHROPIC_API_KEY=your_key_here
# OPENAI_API_KEY=your_key_here

# API Server（启用 OpenAI-compatible API）
API_SERVER_ENABLED=true
API_SERVER_PORT=8642

# Windows 用户名
WINDOWS_USER=Administrator

# Telegram Bot（可选）
# TELEGRAM_BOT_TOKEN=your_bot_token
# TELEGRAM_ALLOWED_USER_IDS=your_user_id
)";

}  // namespace orvane_manager::commands::installer
