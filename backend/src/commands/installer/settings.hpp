#pragma once
// The installer's outside addresses: built-in defaults, overridable from the environment.
#include <cstdlib>
#include <string>

namespace orvane_manager::commands::installer {

// The agent's source repository, cloned by install_orvane.
inline constexpr const char* kAgentRepoUrlVariable = "ORVANE_AGENT_REPO_URL";
inline constexpr const char* kDefaultAgentRepoUrl = "https://code.orvane.dev/orvane/orvane-agent.git";

// The code host's latest-release answer for that repository (JSON with "tag_name").
inline constexpr const char* kReleaseApiUrlVariable = "ORVANE_AGENT_RELEASE_API_URL";
inline constexpr const char* kDefaultReleaseApiUrl =
    "https://code.orvane.dev/api/v1/repos/orvane/orvane-agent/releases/latest";

inline std::string agent_repo_url() {
    const char* value = std::getenv(kAgentRepoUrlVariable);
    return value && *value ? value : kDefaultAgentRepoUrl;
}

inline std::string release_api_url() {
    const char* value = std::getenv(kReleaseApiUrlVariable);
    return value && *value ? value : kDefaultReleaseApiUrl;
}

}  // namespace orvane_manager::commands::installer
