#pragma once
// The example configuration the config tests save, read and compare: its argument, the file
// it writes and the answer it reads back as.

inline constexpr const char* kExampleArgument =
    R"({"model": {"default": "openrouter/anthropic/claude-sonnet-4", "provider": "openrouter", "context_length": 200000}, "memory": {"memory_enabled": true, "memory_char_limit": 2200}, "stt": {"provider": "local"}, "mcp_servers": {"filesystem": {"command": "npx", "args": ["stdio"]}}, "skills": ["web", "terminal"]})";

inline constexpr const char* kExampleYaml = R"(model:
  default: openrouter/anthropic/claude-sonnet-4
  provider: openrouter
  base_url: null
  context_length: 200000
terminal: null
memory:
  memory_enabled: true
  user_profile_enabled: null
  memory_char_limit: 2200
  user_char_limit: null
display: null
tts: null
stt:
  provider: local
mcp_servers:
  filesystem:
    args:
    - stdio
    command: npx
skills:
- web
- terminal
)";

inline constexpr const char* kExampleAnswer =
    R"({"model":{"default":"openrouter/anthropic/claude-sonnet-4","provider":"openrouter","base_url":null,"context_length":200000},"terminal":null,"memory":{"memory_enabled":true,"user_profile_enabled":null,"memory_char_limit":2200,"user_char_limit":null},"display":null,"tts":null,"stt":{"provider":"local"},"mcp_servers":{"filesystem":{"args":["stdio"],"command":"npx"}},"skills":["web","terminal"]})";

inline constexpr const char* kAllUnset =
    R"({"model":null,"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})";
