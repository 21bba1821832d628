/*
 * Runs the provider page's commands. Each changing command locks the store file, reads the store
 * for change, applies one edit, writes it back and then syncs the agent's files. The reading
 * commands either read the store without the lock or build the catalogue without touching the
 * store.
 */
#include "commands/config/provider_commands.hpp"

#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/agent_sync.hpp"
#include "commands/config/file_lock.hpp"
#include "commands/config/provider_catalogue.hpp"
#include "core/log.hpp"

namespace orvane_manager::commands::config {

namespace {

// Timestamp for the store's lastTouchedAt, taken at nanosecond precision; rfc3339_utc shortens the
// fraction when its trailing digits are zeros.
std::string now_rfc3339() {
    return rfc3339_utc(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

// The sync after a store change that keeps a primary model. The change stays written when the
// sync fails, and the answer says both.
Result<void> sync_if_primary(const Json& store, std::string_view done) {
    // With no primary model there is nothing to sync, so such a store succeeds after the write
    // alone.
    const auto primary = primary_model(store);
    if (!primary) return {};
    if (auto synced = sync_config_to_agent(providers_of(store), *primary); !synced)
        return fail(fmt::format("{}，但同步配置失败: {}", done, synced.error()));
    return {};
}

}  // namespace

// Each changing command holds the store's lock from its read to its sync, so overlapping
// changes apply one after the other and the agent's files follow the last of them.

Result<std::string> save_provider(const ProviderSave& save) {
    log::info(kTarget, "[保存 Provider] 保存 Provider: {} ({} 个模型)", save.name, save.models.size());
    // The lock lives until return, so it covers the read, the write and the sync, and it is also
    // released on any early failure.
    const auto lock = lock_file(store_file_path());
    auto store = ORVANE_TRY(read_manager_store_for_change());
    ORVANE_TRY(apply_save_provider(store, save, now_rfc3339()));
    ORVANE_TRY(write_manager_store(store));
    ORVANE_TRY(sync_if_primary(store, fmt::format("Provider {} 已保存", save.name)));
    log::info(kTarget, "[保存 Provider] ✓ Provider {} 保存成功", save.name);
    return fmt::format("Provider {} 已保存", save.name);
}

Result<std::string> delete_provider(const std::string& name) {
    log::info(kTarget, "[删除 Provider] 删除 Provider: {}", name);
    const auto lock = lock_file(store_file_path());
    auto store = ORVANE_TRY(read_manager_store_for_change());
    // Deleting cannot fail on a malformed store: parts that are missing or not objects are left
    // alone.
    apply_delete_provider(store, name);
    ORVANE_TRY(write_manager_store(store));
    ORVANE_TRY(sync_if_primary(store, fmt::format("Provider {} 已删除", name)));
    log::info(kTarget, "[删除 Provider] ✓ Provider {} 已删除", name);
    return fmt::format("Provider {} 已删除", name);
}

Result<std::string> set_primary_model(const std::string& model_id) {
    log::info(kTarget, "[设置主模型] 设置主模型: {}", model_id);
    const auto lock = lock_file(store_file_path());
    auto store = ORVANE_TRY(read_manager_store_for_change());
    ORVANE_TRY(apply_set_primary(store, model_id));
    ORVANE_TRY(write_manager_store(store));
    // Unlike the other changes, this sync always runs, and its failure is returned without saying
    // that the store was already written.
    ORVANE_TRY(sync_config_to_agent(providers_of(store), model_id));
    log::info(kTarget, "[设置主模型] ✓ 主模型已设置为: {}", model_id);
    return fmt::format("主模型已设置为 {}", model_id);
}

Result<OrderedJson> get_ai_config() {
    log::info(kTarget, "[AI 配置] 获取 AI 配置概览...");
    const auto store = ORVANE_TRY(read_manager_store());
    // The masked store is rendered only when debug logging is on, so keys never reach the log in
    // full and the copy is skipped otherwise.
    if (log::enabled(log::Level::Debug, kTarget)) {
        auto shown = render_store(masked_store(store));
        log::debug(kTarget, "[AI 配置] 配置内容: {}", shown ? *shown : shown.error());
    }
    return ai_config_overview(store);
}

OrderedJson get_ai_providers() {
    log::info(kTarget, "[AI Provider] 获取支持的 AI Provider 列表...");
    OrderedJson list = OrderedJson::array();
    for (const auto& preset : official_provider_presets()) list.push_back(preset_summary(preset));
    return list;
}

OrderedJson get_official_providers() {
    OrderedJson list = OrderedJson::array();
    for (const auto& preset : official_provider_presets()) list.push_back(preset_to_json(preset));
    return list;
}

}  // namespace orvane_manager::commands::config
