#pragma once
// Test support: a fresh testbed state directory per test, and IPC calls through the real
// dispatcher in a child process (orvane-invoke), so the process-wide WSL context starts
// unset for every call, as at program start.
#include <filesystem>
#include <map>
#include <string>

#include "core/json.hpp"
#include "support/answered.hpp"

namespace orvane_test {

std::filesystem::path source_dir();
std::filesystem::path bin_dir();

struct Invocation {
    bool ok = false;
    orvane_manager::Json value;  // the answer on success
    std::string error;           // the rejection text
    std::string raw;             // the printed line
};

class Testbed {
public:
    // Lays out `scenario` in a new temporary state directory.
    explicit Testbed(const std::string& scenario = "fresh");
    ~Testbed();
    Testbed(const Testbed&) = delete;
    Testbed& operator=(const Testbed&) = delete;

    const std::filesystem::path& state() const { return state_; }
    // The back end's own profile folder (its $HOME), where app.log lives.
    const std::filesystem::path& profile() const { return profile_; }
    std::filesystem::path log_file() const { return profile_ / ".orvane-manager" / "logs" / "app.log"; }
    // The home folder of the distribution's default user.
    std::filesystem::path distro_home(const std::string& distro = "Ubuntu") const;

    void switch_scenario(const std::string& scenario);

    // Extra environment for the calls (e.g. ORVANE_LOG).
    std::map<std::string, std::string> env;

    // One IPC call through orvane-invoke against this testbed. `args` is a JSON object text.
    Invocation invoke(const std::string& command, const std::string& args = "{}") const;
    // The same through a named tool of build/bin (orvane-invoke registers every module).
    Invocation invoke_with(const std::string& tool, const std::string& command, const std::string& args = "{}") const;

    // Puts this testbed's stand-ins on the test process's own PATH, for in-process runner calls.
    void activate_in_process() const;

    // Runs a bash script with the testbed active (PATH and settings); answers its output.
    std::string bash(const std::string& script, int* exit_code = nullptr) const;

private:
    std::filesystem::path root_, state_, profile_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

}  // namespace orvane_test
