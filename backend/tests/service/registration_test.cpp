// The service commands' modes: the five quick readers hold the calling thread, the rest are tasks.
#include <gtest/gtest.h>

#include "commands/register_all.hpp"

using orvane_manager::core::Dispatcher;
using orvane_manager::core::Mode;

// Exactly these eleven commands are registered: the six that reach the gateway or its journal run
// async, the five others sync, and the size check rules out any extra registration.
TEST(ServiceRegistration, Modes) {
    Dispatcher d;
    orvane_manager::commands::register_service(d);
    const std::vector<std::pair<std::string, Mode>> table = {
        {"get_service_status", Mode::async},
        {"start_service", Mode::async},
        {"stop_service", Mode::async},
        {"restart_service", Mode::async},
        {"install_service", Mode::async},
        {"get_logs", Mode::async},
        {"get_wsl_ip", Mode::sync},
        {"clean_logs", Mode::sync},
        {"get_log_dir", Mode::sync},
        {"get_running_tasks", Mode::sync},
        {"get_orvane_work_process", Mode::sync},
    };
    for (const auto& [name, mode] : table) EXPECT_EQ(d.mode_of(name), mode) << name;
    EXPECT_EQ(d.size(), table.size());
}
