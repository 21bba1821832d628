#pragma once
// Shared steps of the installer suites: the testbed's first start of a distribution, the agent
// on the distribution's search path, and what the back end's log shows.
#include <filesystem>
#include <string>
#include <vector>

#include "support/testbed.hpp"

namespace installer_test {

// The user's first "wsl" after a distribution was installed with --no-launch.
inline void first_start(const orvane_test::Testbed& tb) {
    int code = 0;
    const auto out = tb.bash("wsl </dev/null >/dev/null", &code);
    if (code != 0) throw std::runtime_error("first start failed: " + out);
}

// What the installer does not do: the agent's command on the distribution's search path.
inline void put_agent_on_path(const orvane_test::Testbed& tb) {
    std::filesystem::create_symlink(tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane",
                                    tb.state() / "distros/Ubuntu/bin/orvane");
}

inline std::string app_log(const orvane_test::Testbed& tb) { return orvane_test::read_file(tb.log_file()); }

inline bool logged(const orvane_test::Testbed& tb, const std::string& text) {
    return app_log(tb).find(text) != std::string::npos;
}

// The WSL runner's record: any bash line run inside a distribution.
inline bool ran_in_wsl(const orvane_test::Testbed& tb) { return logged(tb, "[Shell] 执行 WSL 命令"); }

}  // namespace installer_test

namespace installer_test {

// The keys of the answer as printed, in their order.
inline std::vector<std::string> answer_keys(const orvane_test::Invocation& r) {
    const auto line = r.raw.substr(r.raw.rfind("{\"ok\":"));
    const auto answer = orvane_manager::OrderedJson::parse(line)["ok"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) keys.push_back(key);
    return keys;
}

}  // namespace installer_test
