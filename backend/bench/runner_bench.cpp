// A runner call against a bare posix_spawn of the same child, timed in turns within one loop
// so that the machine's load falls on both alike. The child is /bin/true under the name the
// runner looks up ("cmd" first on PATH); the runner's log records are off, as the figure is
// the runner's own work.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "utils/shell.hpp"

extern char** environ;

namespace {

using namespace orvane_manager;
using Clock = std::chrono::steady_clock;

constexpr const char* kLine = "exit 0";

// A folder holding "cmd" (a link to /bin/true), put first on PATH for the life of the run.
struct ChildFolder {
    std::filesystem::path folder;
    std::filesystem::path child;
    ChildFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        child = folder / "cmd";
        std::filesystem::create_symlink("/bin/true", child);
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (folder.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    ~ChildFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

bool bare_spawn(const std::string& path) {
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>("/C"), const_cast<char*>(kLine),
                            nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_RunnerOverBareSpawn(benchmark::State& state) {
    static const ChildFolder child;
    const std::string path = child.child.string();
    Clock::duration runner{}, bare{};
    bool ok = true;
    std::size_t turn = 0;
    for (auto _ : state) {
        // Alternate which goes first, so neither always follows the other.
        for (int half = 0; half < 2; ++half) {
            const bool runner_now = (turn + half) % 2 == 0;
            const auto start = Clock::now();
            if (runner_now) ok &= utils::shell::run_cmd_command(kLine).has_value();
            else ok &= bare_spawn(path);
            (runner_now ? runner : bare) += Clock::now() - start;
        }
        ++turn;
    }
    if (!ok) state.SkipWithError("a child failed");
    using us = std::chrono::duration<double, std::micro>;
    const double n = static_cast<double>(state.iterations());
    state.counters["runner_us"] = us(runner).count() / n;
    state.counters["bare_us"] = us(bare).count() / n;
    state.counters["ratio"] = us(runner).count() / us(bare).count();
}
BENCHMARK(BM_RunnerOverBareSpawn)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
