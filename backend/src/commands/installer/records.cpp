/*
 * Writes the installer's three answer records as OrderedJson objects whose keys follow the field
 * order of each struct. Optional fields are assigned directly, so an absent value appears as a
 * null entry rather than a missing key.
 */
#include "commands/installer/records.hpp"

namespace orvane_manager::commands::installer {

OrderedJson to_json(const InstallResult& r) {
    OrderedJson j = OrderedJson::object();
    j["success"] = r.success;
    j["message"] = r.message;
    j["error"] = r.error;
    return j;
}

OrderedJson to_json(const EnvironmentStatus& s) {
    OrderedJson j = OrderedJson::object();
    j["wsl_installed"] = s.wsl_installed;
    j["wsl_distro"] = s.wsl_distro;
    j["python_installed"] = s.python_installed;
    j["python_version"] = s.python_version;
    j["orvane_installed"] = s.orvane_installed;
    j["orvane_version"] = s.orvane_version;
    j["openai_sdk_version"] = s.openai_sdk_version;
    j["config_dir_exists"] = s.config_dir_exists;
    j["model_configured"] = s.model_configured;
    j["api_key_configured"] = s.api_key_configured;
    j["ai_configured"] = s.ai_configured;
    j["ready"] = s.ready;
    // os is always written and holds "windows" unless a caller changes it.
    j["os"] = s.os;
    return j;
}

OrderedJson to_json(const UpdateInfo& u) {
    OrderedJson j = OrderedJson::object();
    j["update_available"] = u.update_available;
    j["current_version"] = u.current_version;
    j["latest_version"] = u.latest_version;
    j["error"] = u.error;
    return j;
}

}  // namespace orvane_manager::commands::installer
