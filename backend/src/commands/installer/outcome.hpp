#pragma once
// The shared end of the installer commands: a run's outcome as an InstallResult.
#include <string>
#include <string_view>

#include "commands/installer/records.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::installer {

inline InstallResult failed(std::string message, std::string error) {
    return {false, std::move(message), std::move(error)};
}

inline InstallResult succeeded(std::string message) { return {true, std::move(message), std::nullopt}; }

// A runner error gives the failure message with the runner's error text; a successful run the
// success message (which may carry the output).
template <class SuccessMessage>
InstallResult outcome_of(const Result<std::string>& run, std::string_view failure, SuccessMessage success) {
    if (!run) return failed(std::string(failure), run.error());
    return succeeded(success(*run));
}

}  // namespace orvane_manager::commands::installer
