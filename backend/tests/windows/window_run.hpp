#pragma once
// Runs the real orvane-manager.exe in a folder of its own against the stand-in WebView2
// runtime (or no loader, or the SDK's real one) with a script of web view events, and hands
// back what happened: the runtime's transcript, the opener's log, the message box the user
// saw, the exit code and what the application log gained.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "support.hpp"

namespace orvane_windows_test {

enum class Loader { StandIn, None, Real };

struct WindowOptions {
    std::string script;  // one action a line
    std::string mode;    // ORVANE_WEBVIEW2_MODE, empty for a working runtime
    Loader loader = Loader::StandIn;
    bool expect_dialog = false;    // a message box to read and close
    std::size_t opener_lines = 0;  // opener records to wait for before the run counts as done
};

struct WindowRun {
    bool started = false;
    bool timed_out = false;
    unsigned long exit_code = 0;
    std::shared_ptr<TempFolder> work;  // removed with the last copy of the run
    std::filesystem::path folder;      // the exe's own folder
    std::vector<orvane_manager::Json> transcript;
    std::vector<orvane_manager::Json> opened;  // the opener's records
    std::string dialog_caption, dialog_text;
    std::string log_added;  // what app.log gained during the run
    std::string transcript_text;

    // The transcript's records of one event, in order.
    std::vector<orvane_manager::Json> events(const std::string& name) const;
    // Position of the first record of the event (npos when none).
    std::size_t index_of(const std::string& name) const;
};

WindowRun run_window(const WindowOptions& options);

// The folder of the tests (bin/), where orvane-manager.exe and the stand-ins are built.
std::filesystem::path test_folder();
// The user's local application data folder and profile folder, as the shell names them.
std::filesystem::path local_app_data();
std::filesystem::path profile();

}  // namespace orvane_windows_test
