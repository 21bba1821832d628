// Reading and writing a config.yaml of 50,000 lines with the config module's reader and
// emitter: every section set, and an MCP server list long enough to reach the line count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "commands/config/config_yaml.hpp"

namespace {

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

// The target line count; the server count below is rounded up, so the rendered text can run a few
// lines past it but never falls short.
constexpr std::size_t kLines = 50'000;

// One MCP server entry whose strings and port vary with i, so no two entries render alike; the
// port cycles through 9000 to 9999, and every third server (i = 0, 3, 6, …) is disabled.
Json mcp_server(std::size_t i) {
    const std::string n = std::to_string(i);
    return {{"command", "npx"},
            {"args", {"-y", "@example/server-" + n, "--port", 9000 + static_cast<int>(i % 1000)}},
            {"env", {{"API_BASE", "https://api.example.com/v1/" + n}, {"TIMEOUT", 30}}},
            {"enabled", i % 3 != 0},
            {"description", "server " + n + ": tools: search, fetch"}};
}

// A record with every section set plus `servers` entries named "server-0" upward, so the rendered
// length grows by a fixed number of lines per server.
OrvaneConfig config_with_servers(std::size_t servers) {
    OrvaneConfig c;
    c.model = ModelConfig{"anthropic/claude-sonnet", "openrouter", "https://openrouter.ai/api/v1", 200000};
    c.terminal = TerminalConfig{"local", "~/work", 180, std::nullopt};
    c.memory = MemoryConfig{true, true, 2200, 1375};
    c.display = DisplayConfig{"all", true, false};
    c.tts = TtsConfig{"edge"};
    c.stt = SttConfig{"local"};
    Json list = Json::object();
    for (std::size_t i = 0; i < servers; ++i) list["server-" + std::to_string(i)] = mcp_server(i);
    c.mcp_servers = std::move(list);
    c.skills = Json{{"external_dirs", {"~/skills", "/opt/skills"}}, {"auto_update", true}};
    return c;
}

std::size_t line_count(const std::string& text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); }

// The record and its text, with as many servers as 50,000 lines take.
struct LargeConfig {
    OrvaneConfig record;
    std::string text;
    LargeConfig() {
        // Lines one server adds, measured from the emitter itself as the difference between the
        // two-server and one-server renders, so no knowledge of its layout is built in.
        const std::size_t per_server = line_count(render_config_yaml(config_with_servers(2))) -
                                       line_count(render_config_yaml(config_with_servers(1)));
        const std::size_t base = line_count(render_config_yaml(config_with_servers(0)));
        // Ceiling division, so that base + count × per_server reaches kLines; e.g. base 40 and
        // per_server 15 give (50000 − 40 + 14) / 15 = 3331 servers, or 50,005 lines.
        record = config_with_servers((kLines - base + per_server - 1) / per_server);
        text = render_config_yaml(record);
    }
};

// Built on first use and shared by both benchmarks, so the setup renders stay outside every timed
// loop.
const LargeConfig& large() {
    static const LargeConfig c;
    return c;
}

void BM_ConfigYamlRead(benchmark::State& state) {
    const auto& c = large();
    for (auto _ : state) {
        auto parsed = parse_config_yaml(c.text);
        benchmark::DoNotOptimize(parsed);
        // Each pass also checks that the text reads back as exactly the record; a mismatch ends
        // the run with an error instead of timing a wrong reader.
        if (!parsed || *parsed != c.record) {
            state.SkipWithError("the text did not read back as the record");
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(line_count(c.text));
    // Iterations × text size, so the report gives throughput in text bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}
BENCHMARK(BM_ConfigYamlRead)->Unit(benchmark::kMillisecond);

void BM_ConfigYamlWrite(benchmark::State& state) {
    const auto& c = large();
    for (auto _ : state) {
        auto text = render_config_yaml(c.record);
        benchmark::DoNotOptimize(text);
        // Only the length is compared, a cheap per-pass check that the emitter still writes the
        // text built at setup.
        if (text.size() != c.text.size()) {
            state.SkipWithError("the emitter's text changed");
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(line_count(c.text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.text.size()));
}
BENCHMARK(BM_ConfigYamlWrite)->Unit(benchmark::kMillisecond);

}  // namespace
