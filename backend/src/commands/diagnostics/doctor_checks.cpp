/*
 * Turns each probe's raw findings into a DoctorCheck of name, status and message, without running
 * anything itself. run_doctor feeds it the probe results, and to_json makes each verdict a
 * three-key object.
 */
#include "commands/diagnostics/doctor_checks.hpp"

#include <fmt/format.h>

#include "commands/diagnostics/one_liners.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::diagnostics {

OrderedJson to_json(const DoctorCheck& check) {
    OrderedJson out = OrderedJson::object();
    out["name"] = check.name;
    out["status"] = check.status;
    out["message"] = check.message;
    return out;
}

DoctorCheck wsl_check(bool wsl_installed) {
    if (wsl_installed) return {"WSL", "ok", "WSL 已安装"};
    return {"WSL", "error", "WSL 未安装，请先安装 WSL2"};
}

DoctorCheck python_check(const std::optional<std::string>& version) {
    if (version) return {"Python", "ok", fmt::format("Python 版本: {}", *version)};
    return {"Python", "warning", "Python 未安装"};
}

DoctorCheck agent_check(bool agent_installed, const Result<std::string>& version_run) {
    // A failed run and an empty output both count as no version. The message can then say not
    // installed while the status is ok, since status and message come from different probes.
    const auto version = version_run ? utils::text::trim(*version_run) : std::string_view();
    return {"Orvane", agent_installed ? "ok" : "error",
            version.empty() ? std::string("Orvane 未安装") : fmt::format("Orvane 版本: {}", version)};
}

DoctorCheck config_file_check(const Result<std::string>& file_test) {
    if (answered_yes(file_test)) return {"配置文件", "ok", "config.yaml 存在"};
    return {"配置文件", "warning", "config.yaml 不存在"};
}

DoctorCheck api_key_check(const Result<std::string>& env_file_test,
                          const std::optional<Result<std::string>>& key_search) {
    // Both runs must answer yes; a failed run counts as no.
    if (answered_yes(env_file_test) && key_search && answered_yes(*key_search))
        return {"API Key", "ok", "已配置 API Key"};
    return {"API Key", "warning", "未配置 API Key"};
}

}  // namespace orvane_manager::commands::diagnostics
