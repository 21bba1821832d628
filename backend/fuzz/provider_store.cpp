// The provider store file as read back from the distribution, and every change made to it.
#include "commands/config/provider_store.hpp"
#include "fuzz_input.hpp"

using namespace orvane_manager::commands::config;
using orvane_manager::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto store = parse_store(orvane_fuzz::text_of(data, size));
    if (!store) return 0;
    (void)primary_model(*store);
    (void)providers_of(*store);
    (void)orvane_manager::dump_json(ai_config_overview(*store));
    (void)masked_store(*store).dump(-1, ' ', false, Json::error_handler_t::replace);
    (void)render_store(*store);

    Json changed = *store;
    const ProviderSave save{"openai",
                            "https://api.example.test/v1",
                            "sk-0123456789",
                            "openai-completions",
                            {ModelConfigInput{"gpt", "GPT", {}, {"text"}, 128000, 4096, false, {}}}};
    if (apply_save_provider(changed, save, "2026-01-01T00:00:00+00:00")) {
        (void)apply_set_primary(changed, "openai/gpt");
        apply_delete_provider(changed, "openai");
    }
    // A store that was read renders to a text that reads back to the same value.
    if (const auto text = render_store(*store)) {
        const auto again = parse_store(*text);
        orvane_fuzz::require(again.has_value() && *again == *store);
    }
    return 0;
}
