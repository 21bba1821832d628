#pragma once
// The skills module's outside addresses: built-in defaults, overridable from the environment.
#include <cstdlib>
#include <optional>
#include <string>

namespace orvane_manager::commands::skills {

// The catalogue mirror's API base address, an HTTPS origin without a trailing slash.
inline constexpr const char* kMirrorUrlVariable = "ORVANE_SKILLS_MIRROR_URL";
inline constexpr const char* kDefaultMirrorUrl = "https://mirror.orvane.dev";

// A PEM file of certificate authorities to trust for the mirror instead of the system's.
inline constexpr const char* kMirrorCaVariable = "ORVANE_SKILLS_MIRROR_CA";

inline std::string mirror_base_url() {
    const char* value = std::getenv(kMirrorUrlVariable);
    return value && *value ? value : kDefaultMirrorUrl;
}

inline std::optional<std::string> mirror_ca_file() {
    const char* value = std::getenv(kMirrorCaVariable);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace orvane_manager::commands::skills
