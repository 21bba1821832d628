#pragma once
// Pure verdicts of the doctor's five checks, from what each probe found.
#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::diagnostics {

struct DoctorCheck {
    std::string name;
    std::string status;  // "ok", "warning" or "error"
    std::string message;
};

OrderedJson to_json(const DoctorCheck& check);

DoctorCheck wsl_check(bool wsl_installed);
DoctorCheck python_check(const std::optional<std::string>& version);
// The status from the executable inside the agent's environment, the message from the
// version run of `orvane` on the shell's search path.
DoctorCheck agent_check(bool agent_installed, const Result<std::string>& version_run);
DoctorCheck config_file_check(const Result<std::string>& file_test);
// `key_search` is none when the file test did not answer "yes" (the search is then not run).
DoctorCheck api_key_check(const Result<std::string>& env_file_test,
                          const std::optional<Result<std::string>>& key_search);

}  // namespace orvane_manager::commands::diagnostics
