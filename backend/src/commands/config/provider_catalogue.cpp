/*
 * Builds the fixed table of provider presets and turns each preset into JSON in two shapes: the
 * full record for the catalogue and a short summary for the provider list. The table is rebuilt
 * and logged on every call, so both shapes come from the same literal data. The JSON key order is
 * the order of insertion into OrderedJson.
 */
#include "commands/config/provider_catalogue.hpp"

#include "commands/config/agent_files.hpp"
#include "core/log.hpp"

namespace orvane_manager::commands::config {

namespace {

// Positional helper that keeps each table row on one line; recommended defaults to false, and the
// first model of every preset passes true.
SuggestedModel model(std::string id, std::string name, std::string description, std::uint32_t context_window,
                     std::uint32_t max_tokens, bool recommended = false) {
    return {std::move(id), std::move(name), std::move(description), context_window, max_tokens, recommended};
}

// The two api_type values the table uses; every preset names one of them, and preset_to_json
// passes it through unchanged.
constexpr const char* kAnthropic = "anthropic-messages";
constexpr const char* kOpenAi = "openai-completions";

}  // namespace

// Returns a new vector on each call, in the order shown to the page; every preset needs a key
// except the local one, whose requires_api_key is false.
std::vector<ProviderPreset> official_provider_presets() {
    log::info(kTarget, "[官方 Provider] 获取官方 Provider 预设列表...");
    // A table laid out by hand.
    // clang-format off
    std::vector<ProviderPreset> presets = {
        {"anthropic", "Anthropic Claude", "\U0001F7E3", "https://api.anthropic.com", kAnthropic,
         {model("claude-opus-4-5-20251101", "Claude Opus 4.5", "最强大版本，适合复杂任务", 200000, 8192, true),
          model("claude-sonnet-4-5-20250929", "Claude Sonnet 4.5", "平衡版本，性价比高", 200000, 8192)},
         true, "https://docs.anthropic.com/en/docs/about-claude/models"},
        {"openai", "OpenAI", "\U0001F7E2", "https://api.openai.com/v1", kOpenAi,
         {model("gpt-4o", "GPT-4o", "最新多模态模型", 128000, 4096, true),
          model("gpt-4o-mini", "GPT-4o Mini", "快速经济版", 128000, 4096)},
         true, "https://platform.openai.com/docs/models"},
        {"moonshot", "Moonshot (Kimi)", "\U0001F319", "https://api.moonshot.cn/v1", kOpenAi,
         {model("moonshot-v1-8k", "Moonshot V1 8K", "基础版本", 8192, 4096, true),
          model("moonshot-v1-128k", "Moonshot 128K", "超长上下文", 128000, 8192)},
         true, "https://platform.moonshot.cn/docs/intro"},
        {"qwen", "Qwen (通义千问)", "\U0001F52E", "https://dashscope.aliyuncs.com/compatible-mode/v1", kOpenAi,
         {model("qwen-max", "Qwen Max", "最强大版本", 128000, 8192, true),
          model("qwen-plus", "Qwen Plus", "平衡版本", 128000, 8192),
          model("qwen-turbo", "Qwen Turbo", "快速版本", 128000, 8192)},
         true, "https://help.aliyun.com/zh/model-studio/what-is-qwen-llm"},
        {"deepseek", "DeepSeek", "\U0001F535", "https://api.deepseek.com", kOpenAi,
         {model("deepseek-chat", "DeepSeek V3", "最新对话模型", 128000, 8192, true),
          model("deepseek-reasoner", "DeepSeek R1", "推理增强模型", 128000, 8192)},
         true, std::nullopt},
        {"glm", "GLM (智谱)", "\U0001F537", "https://open.bigmodel.cn/api/paas/v4", kOpenAi,
         {model("glm-4", "GLM-4", "最新旗舰模型", 128000, 8192, true)},
         true, "https://open.bigmodel.cn/dev/api/normal-model/glm-4"},
        {"openrouter", "OpenRouter", "\U0001F504", "https://openrouter.ai/api/v1", kOpenAi,
         {model("anthropic/claude-opus-4-5", "Claude Opus 4.5", "通过 OpenRouter 访问", 200000, 8192, true)},
         true, "https://openrouter.ai/docs/models"},
        {"ollama", "Ollama (本地)", "\U0001F7E0", "http://127.0.0.1:11434", kOpenAi,
         {model("llama3", "Llama 3", "本地运行", 8192, 4096, true)},
         false, "https://ollama.com/library"},
        {"coding-plan", "阿里 Coding Plan", "\U0001F7E0", "https://coding.dashscope.aliyuncs.com/v1", kOpenAi,
         {model("qwen3.5-plus", "Qwen 3.5 Plus", "阿里最新旗舰模型，推荐使用", 128000, 8192, true),
          model("qwen3-max-2026-01-23", "Qwen 3 Max", "阿里最强模型", 128000, 8192),
          model("glm-5", "GLM 5", "智谱最新旗舰模型", 128000, 8192),
          model("glm-4.7", "GLM 4.7", "智谱平衡模型", 128000, 8192),
          model("kimi-k2.5", "Kimi K2.5", "Moonshot 最新模型", 200000, 8192),
          model("MiniMax-M2.5", "MiniMax M2.5", "MiniMax 最新模型", 128000, 8192)},
         true, "https://bailian.console.aliyun.com/?tab=coding-plan"},
    };
    // clang-format on
    log::info(kTarget, "[官方 Provider] ✓ 返回 {} 个官方 Provider 预设", presets.size());
    return presets;
}

// Writes every field of the preset and of each suggested model, so the page receives the same keys
// in the same order on every call.
OrderedJson preset_to_json(const ProviderPreset& p) {
    OrderedJson models = OrderedJson::array();
    for (const auto& m : p.suggested_models) {
        OrderedJson j = OrderedJson::object();
        j["id"] = m.id;
        j["name"] = m.name;
        j["description"] = m.description;
        j["context_window"] = m.context_window;
        j["max_tokens"] = m.max_tokens;
        j["recommended"] = m.recommended;
        models.push_back(std::move(j));
    }
    OrderedJson j = OrderedJson::object();
    j["id"] = p.id;
    j["name"] = p.name;
    j["icon"] = p.icon;
    j["default_base_url"] = p.default_base_url;
    j["api_type"] = p.api_type;
    // suggested_models is built first and then moved in, so the model array sits between api_type
    // and requires_api_key.
    j["suggested_models"] = std::move(models);
    j["requires_api_key"] = p.requires_api_key;
    j["docs_url"] = p.docs_url;
    return j;
}

// The preset id becomes the provider name and the default base URL becomes base_url. api_key is
// always null because a preset carries no key, and models lists only the ids, in table order.
OrderedJson preset_summary(const ProviderPreset& p) {
    OrderedJson ids = OrderedJson::array();
    for (const auto& m : p.suggested_models) ids.push_back(m.id);
    OrderedJson j = OrderedJson::object();
    j["name"] = p.id;
    j["api_key"] = nullptr;
    j["base_url"] = p.default_base_url;
    j["models"] = std::move(ids);
    return j;
}

}  // namespace orvane_manager::commands::config
