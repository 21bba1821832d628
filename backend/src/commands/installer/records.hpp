/*
 * Declares the plain records the installer commands return and the to_json overloads that write
 * them. The installer's register.cpp lets overload resolution pick the writer by the record's
 * type.
 */
#pragma once
// The installer's answers, written as JSON records in declaration order (absent values as null).
#include <optional>
#include <string>

#include "core/json.hpp"

namespace orvane_manager::commands::installer {

struct InstallResult {
    bool success = false;
    std::string message;
    // Set only on failure, to the runner's error text, the raw output that showed the failure, or
    // a short note.
    std::optional<std::string> error;
};

struct EnvironmentStatus {
    bool wsl_installed = false;
    std::optional<std::string> wsl_distro;
    bool python_installed = false;
    std::optional<std::string> python_version;
    bool orvane_installed = false;
    std::optional<std::string> orvane_version;
    std::optional<std::string> openai_sdk_version;
    bool config_dir_exists = false;
    bool model_configured = false;
    bool api_key_configured = false;
    // True when both the model and the key are configured; left false when the home folder is
    // missing.
    bool ai_configured = false;
    bool ready = false;
    // check_environment never sets this, so it keeps the default "windows".
    std::string os = "windows";
};

struct UpdateInfo {
    bool update_available = false;
    std::optional<std::string> current_version;
    std::optional<std::string> latest_version;
    std::optional<std::string> error;
};

OrderedJson to_json(const InstallResult& r);
OrderedJson to_json(const EnvironmentStatus& s);
OrderedJson to_json(const UpdateInfo& u);

}  // namespace orvane_manager::commands::installer
