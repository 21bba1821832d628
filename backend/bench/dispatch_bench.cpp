// One call of a trivial synchronous command: through the dispatcher (the table holding every
// real command too), and through the bridge from the page's message text to its answer text.
#include <benchmark/benchmark.h>

#include "app/bridge.hpp"
#include "commands/register_all.hpp"
#include "core/ipc.hpp"

namespace {

using namespace orvane_manager;

constexpr const char* kEcho = "bench_echo";

core::Dispatcher& dispatcher() {
    static core::Dispatcher d = [] {
        core::Dispatcher table;
        commands::register_all(table);
        table.sync(
            kEcho, [](std::string value) { return core::Reply(OrderedJson(std::move(value))); },
            core::arg::text("value"));
        return table;
    }();
    return d;
}

void BM_DispatchSyncCommand(benchmark::State& state) {
    const auto& d = dispatcher();
    const Json args = {{"value", "ping"}};
    core::Answer last;
    for (auto _ : state) {
        const bool found =
            d.invoke_handler({kEcho, core::Payload::object(args), [&](core::Answer a) { last = std::move(a); }});
        benchmark::DoNotOptimize(found);
    }
    if (!last.ok || last.value != "ping") state.SkipWithError("the command did not answer its value");
}
BENCHMARK(BM_DispatchSyncCommand);

void BM_BridgeSyncCommand(benchmark::State& state) {
    // Main-loop posting is immediate here: the figure is the back end's share of a call.
    const app::Bridge bridge(
        dispatcher(), [](std::function<void()> task) { task(); },
        [](const std::string&) -> Result<void> { return {}; });
    const std::string message = R"({"kind":"invoke","command":"bench_echo","args":{"value":"ping"}})";
    std::string answer;
    for (auto _ : state) bridge.handle(message, [&](std::string text) { answer = std::move(text); });
    if (answer != R"({"ok":"ping"})") state.SkipWithError(("unexpected answer " + answer).c_str());
}
BENCHMARK(BM_BridgeSyncCommand);

}  // namespace
