/*
 * Rewrites the agent's config.yaml so that its model, terminal, memory and display sections match
 * the chosen primary model, then stores the provider's key in .env. sync_config_to_agent splits
 * the model ID and looks up the provider's baseUrl and apiKey in the store. It builds the four
 * sections with synced_sections. Under a lock on the file, it reads config.yaml, merges with
 * merge_synced_sections, re-reads the result through check_synced_file, and only then writes it
 * whole. The merge works on raw lines and uses the YAML parser only to find where each top-level
 * key starts, so comments and formatting of kept entries survive.
 */
#include "commands/config/agent_sync.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/config_yaml.hpp"
#include "commands/config/env_file.hpp"
#include "commands/config/file_lock.hpp"
#include "commands/config/file_read.hpp"
#include "commands/config/file_write.hpp"
#include "commands/config/yaml_emit.hpp"
#include "core/log.hpp"
#include "utils/quote.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

namespace {

// Several store names share one kind: "glm" and "qwen" both become "zai" with GLM_API_KEY, and
// "openai" is written as "openrouter".
constexpr std::pair<std::string_view, ProviderKind> kKinds[] = {
    {"anthropic", {"anthropic", "ANTHROPIC_API_KEY"}},
    {"openai", {"openrouter", "OPENROUTER_API_KEY"}},
    {"openrouter", {"openrouter", "OPENROUTER_API_KEY"}},
    {"moonshot", {"kimi-coding", "KIMI_API_KEY"}},
    {"glm", {"zai", "GLM_API_KEY"}},
    {"qwen", {"zai", "GLM_API_KEY"}},
    {"minimax", {"minimax", "MINIMAX_API_KEY"}},
};
// Used for every name not in kKinds, so an unknown provider still gets a kind and a key variable.
constexpr ProviderKind kCustom = {"custom", "OPENAI_API_KEY"};

// Top-level keys whose whole entries merge_synced_sections drops in favour of the new sections;
// entries under any other key are kept.
constexpr std::string_view kSyncedKeys[] = {"model", "terminal", "memory", "display"};

// Only the blank test trims, so an indented comment such as "  # x" is not a separator.
bool is_kept_separator(std::string_view line) { return utils::text::trim(line).empty() || line.starts_with('#'); }

// The last line must be empty or white space only: "a\n\n" gives true and "a\n" false. Text not
// ending in '\n', including empty text, gives false.
bool ends_with_blank_line(std::string_view text) {
    if (!text.ends_with('\n')) return false;
    text.remove_suffix(1);
    const auto start = text.rfind('\n');
    return utils::text::trim(text.substr(start == std::string_view::npos ? 0 : start + 1)).empty();
}

// The text without its leading blank lines and its trailing white space.
std::string_view without_blank_ends(std::string_view s) {
    // Only complete blank lines are skipped; a last line without a break stops the loop. For
    // example, "\n\nfoo: 1\n\n" becomes "foo: 1".
    std::size_t start = 0;
    for (auto end = s.find('\n');
         end != std::string_view::npos && utils::text::trim(s.substr(start, end - start)).empty();
         end = s.find('\n', start))
        start = end + 1;
    return utils::text::trim_end(s.substr(start));
}

// Lines with their line breaks.
std::vector<std::string_view> raw_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const auto stop = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

}  // namespace

// The match is exact and case-sensitive, so "Anthropic" falls through to custom.
ProviderKind provider_kind(std::string_view provider_name) {
    for (const auto& [name, kind] : kKinds)
        if (name == provider_name) return kind;
    return kCustom;
}

// Kinds are deduplicated in kKinds order, keeping the first occurrence, and custom comes last.
// That gives six entries: anthropic, openrouter, kimi-coding, zai, minimax, custom.
std::vector<ProviderKind> provider_kinds() {
    std::vector<ProviderKind> kinds;
    for (const auto& [name, kind] : kKinds)
        if (std::none_of(kinds.begin(), kinds.end(), [&](const ProviderKind& k) { return k.kind == kind.kind; }))
            kinds.push_back(kind);
    kinds.push_back(kCustom);
    return kinds;
}

// Only the three arguments vary, and double_quoted keeps a URL with ':' a plain string. The other
// values are fixed text, and a blank line separates the sections.
std::string synced_sections(std::string_view model_name, std::string_view kind, std::string_view base_url) {
    return fmt::format(
        "model:\n  default: {}\n  provider: {}\n  base_url: {}\n\n"
        "terminal:\n  backend: local\n  cwd: /mnt/c/Users/Administrator\n  timeout: 180\n\n"
        "memory:\n  memory_enabled: true\n  user_profile_enabled: true\n\n"
        "display:\n  tool_progress: all\n",
        yaml::double_quoted(model_name), yaml::double_quoted(kind), yaml::double_quoted(base_url));
}

Result<std::string> merge_synced_sections(std::string_view existing, std::string_view sections) {
    if (utils::text::trim(existing).empty()) return std::string(sections);
    // A mapping whose entries are not lines of their own cannot be merged line by line;
    // replacing it would drop the user's other settings.
    const auto cannot_merge = [](std::string_view why) {
        return fail(fmt::format("同步配置失败: config.yaml {}，无法保留其中的其他设置，未做任何更改", why));
    };
    // The YAML parser treats a lone carriage return as a line break, but raw_lines splits only on
    // '\n', so the parser's key lines would point at the wrong pieces. "\r\n" counts as one break
    // for both and is accepted.
    for (std::size_t i = existing.find('\r'); i != std::string_view::npos; i = existing.find('\r', i + 1))
        if (i + 1 == existing.size() || existing[i + 1] != '\n') return cannot_merge("以单独的回车符分行");
    // A file that does not parse, holds several documents or has no mapping at its top still
    // holds the user's settings, which a replacement would drop.
    YAML::Node root;
    try {
        // LoadAll counts the documents, so a second document is refused rather than ignored.
        auto documents = YAML::LoadAll(std::string(existing));
        if (documents.size() > 1) return cannot_merge("包含多个文档");
        if (!documents.empty()) root = documents.front();
    } catch (const YAML::Exception& e) {
        return cannot_merge(fmt::format("无法解析（{}）", e.what()));
    }
    // An empty or null document, or "{}", holds nothing to keep, so the sections alone are
    // returned.
    if (root.IsNull() || (root.IsMap() && root.size() == 0)) return std::string(sections);
    if (!root.IsMap()) return cannot_merge("的顶层不是映射");
    // A flow mapping can put several entries on one line, and a split by lines cannot separate
    // them.
    if (root.Style() == YAML::EmitterStyle::Flow) return cannot_merge("是流式写法（{...}）");

    // Each top-level entry runs from its key's line to the next key's line.
    struct Entry {
        std::size_t line;
        bool synced;
    };
    std::vector<Entry> entries;
    for (const auto& pair : root) {
        const auto mark = pair.first.Mark();
        // Each key must open its own line at column 0, so that everything from its line to the
        // next key's line is that entry alone. Mark lines are 0-based, like raw_lines indexes.
        if (mark.is_null() || mark.column != 0) return cannot_merge("的顶层键不在行首");
        // A non-scalar (complex) key is never treated as synced, so its entry is kept.
        const bool synced = pair.first.IsScalar() && std::find(std::begin(kSyncedKeys), std::end(kSyncedKeys),
                                                               pair.first.Scalar()) != std::end(kSyncedKeys);
        entries.push_back({static_cast<std::size_t>(mark.line), synced});
    }
    if (entries.empty()) return std::string(sections);
    // Sorting by line puts the entry ranges in file order, whatever order the map iterates in.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });

    const auto lines = raw_lines(existing);
    std::string prefix, kept;
    for (std::size_t i = 0; i < entries.front().line && i < lines.size(); ++i) prefix += lines[i];
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::size_t begin = std::min(entries[e].line, lines.size());
        // The last entry runs to the end of the file, and the bounds are clamped to the number of
        // lines.
        const std::size_t end = std::min(e + 1 < entries.size() ? entries[e + 1].line : lines.size(), lines.size());
        if (!entries[e].synced) {
            for (std::size_t i = begin; i < end; ++i) kept += lines[i];
            continue;
        }
        // Blank and comment lines after a replaced entry belong to what follows it; blank lines
        // only where the kept text does not already end with one.
        std::size_t keep_from = end;
        while (keep_from > begin + 1 && is_kept_separator(lines[keep_from - 1])) --keep_from;
        // The walk-back above never reaches the key's own line. The replaced body is dropped,
        // while trailing blank and column-0 comment lines stay with the next entry; a blank one is
        // added only if kept does not already end with a blank line.
        for (std::size_t i = keep_from; i < end; ++i)
            if (!utils::text::trim(lines[i]).empty() || !ends_with_blank_line(kept)) kept += lines[i];
    }
    // One blank line between the sections and the rest, and none piling up at the end.
    std::string out = prefix + std::string(sections);
    // If every entry was synced, kept is empty and the result is the prefix plus the sections.
    if (const auto rest = without_blank_ends(kept); !rest.empty()) out += "\n" + std::string(rest) + "\n";
    return out;
}

Result<void> check_synced_file(std::string_view file, std::string_view sections) {
    // The file as the here-document leaves it: the text and one empty line.
    const std::string written = std::string(file) + "\n";
    // Both the merged text and the sections alone go through the same reader, and the four
    // sections are compared, so a kept line that changes how they read is caught before anything
    // is written.
    auto merged = parse_config_yaml(written);
    if (!merged) return fail("同步配置失败: 合并后的 config.yaml 将无法读取（" + merged.error() + "），未做任何更改");
    const auto wanted = parse_config_yaml(sections);
    if (!wanted || merged->model != wanted->model || merged->terminal != wanted->terminal ||
        merged->memory != wanted->memory || merged->display != wanted->display)
        return fail("同步配置失败: 合并后的 config.yaml 读出的模型设置与写入的不同，未做任何更改");
    try {
        YAML::Load(written);  // also the entries that our record skips (aliases, tags)
    } catch (const YAML::Exception& e) {
        return fail(std::string("同步配置失败: 合并后的 config.yaml 将无法读取（") + e.what() + "），未做任何更改");
    }
    return {};
}

Result<void> sync_config_to_agent(const Json& providers, std::string_view model_id) {
    log::info(kTarget, "[同步配置] 同步配置到 Orvane...");
    // Only the first '/' splits, so "openrouter/vendor/model" gives provider "openrouter" and
    // model "vendor/model".
    const auto slash = model_id.find('/');
    if (slash == std::string_view::npos) return fail("模型 ID 格式错误，应为 provider/model-id");
    const std::string provider(model_id.substr(0, slash));
    const std::string model_name(model_id.substr(slash + 1));
    const auto entry = providers.is_object() ? providers.find(provider) : providers.end();
    // A non-object store or an unknown provider fails before any file is read or written.
    if (!providers.is_object() || entry == providers.end())
        return fail(fmt::format("Provider {} 配置不存在", provider));
    // A non-object entry, a missing field or a non-string value gives "". Then base_url is written
    // as "" and the .env step is skipped.
    const auto text_of = [&](const char* key) {
        const auto it = entry->is_object() ? entry->find(key) : entry->end();
        return entry->is_object() && it != entry->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto base_url = text_of("baseUrl");
    const auto key = text_of("apiKey");
    const auto kind = provider_kind(provider);

    const auto distro = utils::wsl::current_distro();
    const auto home = utils::wsl::agent_home_dir(distro);
    {
        // The file's text may hold the user's tokens (mcp_servers, skill settings): both runs
        // are marked secret.
        const auto path = home + "/config.yaml";
        // The lock lives until the end of this block, covering read, merge, check and write. Every
        // failure inside the block returns before write_whole_file, leaving config.yaml as it was.
        const auto lock = lock_file(path);
        auto existing = read_agent_file(distro, path, utils::shell::Secret::yes);
        if (!existing) return fail("同步配置失败: 无法读取 config.yaml，未做任何更改: " + existing.error().message);
        const auto sections = synced_sections(model_name, kind.kind, base_url);
        auto content = merge_synced_sections(*existing, sections);
        if (!content) return fail(content.error());
        if (auto checked = check_synced_file(*content, sections); !checked) return checked;
        if (auto written = write_whole_file(distro, path, *content, FileAccess::standard, utils::shell::Secret::yes);
            !written)
            return written;
    }
    // An empty apiKey or the template placeholder leaves .env untouched. config.yaml has already
    // been written when this step runs.
    if (!key.empty() && key != kKeyPlaceholder)
        if (auto saved = upsert_env_value(distro, home + "/.env", kind.key_variable, key); !saved) return saved;
    log::info(kTarget, "[同步配置] ✓ Orvane 配置已同步");
    return {};
}

}  // namespace orvane_manager::commands::config
