/*
 * Runs the first start-up steps in a set order. It builds the log path, creates its folder,
 * installs the logger with the ORVANE_LOG filter (or "info"), hooks panics to the same path, and
 * writes the start-up lines.
 */
#include "core/startup.hpp"

#include <cstdlib>

#include "core/log.hpp"
#include "core/panic.hpp"
#include "platform/platform.hpp"
#include "utils/text.hpp"

namespace orvane_manager::core {

std::filesystem::path log_file_path() {
    // Without a known profile folder, the path is relative to the current directory.
    const auto profile = platform::profile_folder().value_or(".");
    return profile / ".orvane-manager" / "logs" / "app.log";
}

void start_logging() {
    const auto path = log_file_path();
    std::error_code ignored;
    // A failure is ignored; later appends then fail quietly and records still reach standard
    // error.
    std::filesystem::create_directories(path.parent_path(), ignored);
    const char* filter = std::getenv(log::kFilterVariable);
    log::install(path, filter ? filter : "info");
    // The hook gets the function rather than the path, so each panic computes the path anew.
    panic::install_hook(&log_file_path);
    log::info(kTarget, "🧠 Orvane Manager 启动");
    // Checked first so the quoted path is only built when the line will be written.
    if (log::enabled(log::Level::Info, kTarget))
        log::info(kTarget, "日志文件: {}", utils::text::debug_quoted(log_file_path().string()));
}

}  // namespace orvane_manager::core
