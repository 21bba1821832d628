#pragma once
// The installer's initial config.yaml, as the config tests read and rewrite it.

inline constexpr const char* kInitialTemplate = R"(model:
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
