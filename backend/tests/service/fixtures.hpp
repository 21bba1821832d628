#pragma once
// Small fixtures of the service suites: scripts that take the place of a distribution tool
// or of the agent's command, for outputs the testbed never prints by itself.
#include <filesystem>
#include <string>

#include "support/testbed.hpp"

namespace service_test {

inline void executable_script(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::remove(path);
    orvane_test::write_file(path, "#!/usr/bin/env bash\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A tool in the distribution's own bin folder, found before the system's.
inline void distro_tool(const orvane_test::Testbed& tb, const std::string& name, const std::string& body) {
    executable_script(tb.state() / "distros/Ubuntu/bin" / name, body);
}

// The agent's command inside its virtual environment.
inline void fake_agent(const orvane_test::Testbed& tb, const std::string& body) {
    executable_script(tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane", body);
}

}  // namespace service_test
