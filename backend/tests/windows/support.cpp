/*
 * Test helpers for the Windows suite: environment variables read and written as wide strings, the
 * NUL-separated argument report split into a vector, and unique temporary folders. A global gtest
 * environment registered at static initialisation puts the test executable's folder at the front
 * of PATH before any test runs.
 */
#include "support.hpp"

#include <windows.h>

#include <atomic>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/windows_text.hpp"

namespace orvane_windows_test {

namespace {

using orvane_manager::platform::narrow;

// The first call returns the size needed including the terminator, or 0 when unset; the second
// returns the length without it, so the resize drops the trailing NUL.
std::wstring wide_environment(const std::wstring& name) {
    std::wstring value(GetEnvironmentVariableW(name.c_str(), nullptr, 0), L'\0');
    if (value.empty()) return value;
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// cmd.exe finds programs on PATH only: the test folder goes first, so that "wsl" in a cmd
// line is the stand-in next to the tests (as the real one is in the system folder).
class TestFolderOnPath : public ::testing::Environment {
public:
    void SetUp() override {
        const auto folder = orvane_manager::platform::executable_folder().wstring();
        set_environment(L"PATH", folder + L";" + wide_environment(L"PATH"));
    }
};

// Registration at static initialisation; gtest takes ownership of the environment object and runs
// its SetUp before the first test.
[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new TestFolderOnPath);

}  // namespace

std::string environment(const std::wstring& name) { return narrow(wide_environment(name)); }

void set_environment(const std::wstring& name, const std::wstring& value) {
    SetEnvironmentVariableW(name.c_str(), value.c_str());
}

// Splits on NUL bytes: "a\0b\0" gives {"a","b"}, and a last piece with no NUL after it is marked,
// so "a\0b" gives {"a","b<unterminated>"}. An empty report gives no arguments.
std::vector<std::string> reported_arguments(const std::string& report) {
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < report.size()) {
        const auto nul = report.find('\0', start);
        if (nul == std::string::npos) {
            args.push_back(report.substr(start) + "<unterminated>");
            break;
        }
        args.push_back(report.substr(start, nul - start));
        start = nul + 1;
    }
    return args;
}

TempFolder::TempFolder() {
    // The process id plus this shared atomic count keeps names distinct across processes and
    // across objects in one process, even when constructed from several threads.
    static std::atomic<unsigned> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("orvane-windows-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // Errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvane_windows_test
