/*
 * Tests the configured model by writing a Python script into the distribution, running it in the
 * agent's virtual environment, and turning its JSON output into a fixed-shape result.
 * ai_test_script prepends imports and a KEY_VARIABLES table built from provider_kinds, so the
 * script picks the key variable the sync stores for the configured kind. The script reads .env and
 * the model section of config.yaml, sends one short chat request, and prints either success with
 * latency or an error. ai_test_result fills defaults for missing or wrong-typed fields and
 * rewrites unsupported-model errors through ai_test_error_text.
 */
#include "commands/config/ai_test.hpp"

#include <limits>
#include <regex>

#include <fmt/format.h>

#include "commands/config/agent_files.hpp"
#include "commands/config/agent_sync.hpp"
#include "commands/config/file_write.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"
#include "utils/wsl.hpp"

namespace orvane_manager::commands::config {

namespace {

// Ends the here-document that carries the script, so no line of the script may equal it.
constexpr std::string_view kScriptDelimiter = "SCRIPT_END";

// The body relies on the header from ai_test_script for its imports, KEY_VARIABLES and
// KEY_PLACEHOLDER. It tries the configured kind's variable first, then OPENAI_API_KEY. A missing
// key and any exception raised inside the try are printed as one JSON object.
constexpr std::string_view kScriptBody = R"PY(
env_path = os.path.expanduser("~/.orvane/.env")
if os.path.exists(env_path):
    with open(env_path, encoding="utf-8") as env_file:
        for line in env_file:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            name, value = line.split("=", 1)
            os.environ[name] = value

provider = "unknown"
try:
    from openai import OpenAI

    base_url = None
    model = "unknown"
    with open(os.path.expanduser("~/.orvane/config.yaml"), encoding="utf-8") as config_file:
        config = yaml.safe_load(config_file)
    if config and "model" in config:
        section = config["model"]
        base_url = section.get("base_url")
        model = section.get("default", "unknown")
        provider = section.get("provider", "unknown")

    # The key of the configured provider kind, as the sync stores it; OPENAI_API_KEY otherwise.
    # The initial template's placeholder is no key.
    candidates = (os.environ.get(KEY_VARIABLES.get(provider, "OPENAI_API_KEY"), ""), os.environ.get("OPENAI_API_KEY", ""))
    api_key = next((k for k in candidates if k and k != KEY_PLACEHOLDER), "")
    if not api_key:
        print(json.dumps({"success": False, "error": "API Key not configured"}))
        raise SystemExit(0)

    client = OpenAI(api_key=api_key, base_url=base_url)
    started = time.time()
    response = client.chat.completions.create(
        model=model,
        messages=[{"role": "user", "content": "Say OK"}],
        max_tokens=5,
    )
    latency = int((time.time() - started) * 1000)
    print(json.dumps({
        "success": True,
        "model": model,
        "provider": provider,
        "response": response.choices[0].message.content,
        "latency_ms": latency,
    }))
except Exception as e:
    error = str(e)
    model_name = "unknown"
    if "model" in error and "not supported" in error:
        match = re.search(r"model .([^.]+).", error)
        if match:
            model_name = match.group(1)
    elif "invalid_api_key" in error or "invalid access token" in error:
        error = "API Key invalid or expired"
    print(json.dumps({"success": False, "error": error, "model": model_name, "provider": provider}))
)PY";

std::string python_string(std::string_view s) { return "\"" + std::string(s) + "\""; }  // plain ASCII names only

}  // namespace

std::string ai_test_script() {
    std::string table = "KEY_VARIABLES = {\n";
    for (const auto& k : provider_kinds())
        table += fmt::format("    {}: {},\n", python_string(k.kind), python_string(k.key_variable));
    table += "}\n";
    table += fmt::format("KEY_PLACEHOLDER = {}\n", python_string(kKeyPlaceholder));
    // The header is the imports, then one line per kind such as "anthropic": "ANTHROPIC_API_KEY",
    // then KEY_PLACEHOLDER; the body follows.
    return "\nimport os\nimport json\nimport time\nimport yaml\nimport re\n\n" + table + std::string(kScriptBody);
}

std::string ai_test_run_line() {
    // python3 runs from the agent's virtual environment, so the script's imports must resolve
    // there.
    return fmt::format("source ~/.orvane/orvane-agent/.venv/bin/activate && python3 {}", kAiTestScriptPath);
}

// Errors that do not mention both "model" and "not supported" pass through unchanged.
std::string ai_test_error_text(std::string_view error) {
    if (!utils::text::contains(error, "model") || !utils::text::contains(error, "not supported"))
        return std::string(error);
    // Only names in backticks or single quotes match. "The model `foo-1` is not supported" matches
    // "model `foo-1`", and stripping the prefix and quote marks leaves "foo-1". Without a match
    // the name stays "unknown".
    static const std::regex pattern("model [`']([^`']+)[`']");
    const std::string text(error);
    std::smatch match;
    std::string name = "unknown";
    if (std::regex_search(text, match, pattern)) {
        name = match.str(0);
        for (const char* part : {"model `", "model '", "`", "'"}) name = utils::text::replace_all(name, part, "");
    }
    return "模型 \"" + name + "\" 不支持，请更换有效模型";
}

// A non-object output or a wrong-typed field gives the default, so every result has the same six
// keys. success is true only for a boolean true.
OrderedJson ai_test_result(const Json& output) {
    const auto field = [&](const char* key) -> const Json* {
        if (!output.is_object()) return nullptr;
        const auto it = output.find(key);
        return it == output.end() ? nullptr : &*it;
    };
    const auto text_or = [&](const char* key, OrderedJson fallback) {
        const Json* v = field(key);
        return v && v->is_string() ? OrderedJson(v->get<std::string>()) : fallback;
    };
    OrderedJson result = OrderedJson::object();
    const Json* success = field("success");
    result["success"] = success && success->is_boolean() && success->get<bool>();
    result["provider"] = text_or("provider", "unknown");
    result["model"] = text_or("model", "unknown");
    result["response"] = text_or("response", nullptr);
    const Json* error = field("error");
    result["error"] =
        error && error->is_string() ? OrderedJson(ai_test_error_text(error->get<std::string>())) : OrderedJson(nullptr);
    const Json* latency = field("latency_ms");
    // Latency is kept only as an integer that fits int64. An unsigned value above the int64
    // maximum, a float such as 12.5, or any other type gives null.
    if (latency && latency->is_number_unsigned() &&
        latency->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        result["latency_ms"] = latency->get<std::int64_t>();
    else if (latency && latency->is_number_integer() && !latency->is_number_unsigned())
        result["latency_ms"] = latency->get<std::int64_t>();
    else result["latency_ms"] = nullptr;
    return result;
}

Result<OrderedJson> test_ai_connection() {
    log::info(kTarget, "[测试 AI] 测试 AI 连接...");
    const auto distro = utils::wsl::current_distro();
    // Any process of the distribution can put a link at the script's path in /tmp: a new file
    // replaces it, and the file it names stays as it was.
    if (auto written = write_whole_file(distro, kAiTestScriptPath, ai_test_script(), FileAccess::new_file,
                                        utils::shell::Secret::no, kScriptDelimiter);
        !written)
        return fail(written.error());
    auto out = utils::shell::run_wsl_command(distro, ai_test_run_line());
    if (!out) return fail(out.error());
    log::info(kTarget, "[测试 AI] 输出: {}", *out);
    Json parsed;
    try {
        // The whole trimmed output must be one JSON value; anything else fails, and the raw output
        // goes into the error.
        parsed = Json::parse(utils::text::trim(*out));
    } catch (const Json::exception& e) {
        return fail(fmt::format("解析结果失败: {} - 输出: {}", e.what(), *out));
    }
    return ai_test_result(parsed);
}

}  // namespace orvane_manager::commands::config
