// The agent's .env file: a key, NUL, the file's content. The found value is a line's part.
#include "commands/config/env_file.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [key, content] = orvane_fuzz::split_at_nul(orvane_fuzz::text_of(data, size));
    const auto value = find_env_value(content, key);
    if (value) {
        orvane_fuzz::require(value->find('\n') == std::string::npos);
        orvane_fuzz::require(content.find(*value) != std::string_view::npos);
    }
    if (check_env_setting(key, content))
        (void)env_upsert_lines(std::nullopt, "/home/u/.orvane/.env", key, content, "0123456789abcdef");
    return 0;
}
