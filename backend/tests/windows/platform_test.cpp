// The platform seam's Windows answers: program lookup order, profile folder, processor count.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "support.hpp"

namespace {

namespace platform = orvane_manager::platform;
using orvane_windows_test::environment;
using orvane_windows_test::set_environment;
using orvane_windows_test::TempFolder;

// The count GetSystemDirectoryW returns bounds the string, so the terminating null stays out of
// the path; a failed call returns 0 and gives an empty path.
std::filesystem::path system_folder() {
    wchar_t buffer[MAX_PATH];
    return std::filesystem::path(std::wstring(buffer, GetSystemDirectoryW(buffer, MAX_PATH)));
}

// With an error code, a path that does not exist gives false instead of throwing, so a missing
// file simply fails the expectation that uses it.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// The test changes PATH and the working folder for the whole process, so TearDown puts both back
// for the tests that follow.
class PathRestored : public ::testing::Test {
protected:
    void TearDown() override {
        set_environment(L"PATH", saved_path_);
        SetCurrentDirectoryW(saved_folder_.c_str());
    }
    // The first call with no buffer answers the size including the null; the second answers the
    // length without it, and the resize cuts the null off. For PATH "C:\a" that is 5, then 4.
    std::wstring saved_path_ = [] {
        std::wstring v(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
        v.resize(GetEnvironmentVariableW(L"PATH", v.data(), static_cast<DWORD>(v.size())));
        return v;
    }();
    std::filesystem::path saved_folder_ = std::filesystem::current_path();
};

TEST_F(PathRestored, ProgramsAreLookedUpInOwnSystemWindowsFolderThenPath) {
    // Own folder: the stand-in wsl.exe beside the tests.
    auto wsl = platform::find_program("wsl");
    ASSERT_TRUE(wsl);
    EXPECT_TRUE(same_file(*wsl, platform::executable_folder() / "wsl.exe")) << wsl->string();

    // The system folder comes before PATH, even when PATH offers the same name first.
    TempFolder on_path;
    std::filesystem::copy_file(platform::executable_folder() / "wsl.exe", on_path.path() / "hostname.exe");
    std::filesystem::copy_file(platform::executable_folder() / "wsl.exe", on_path.path() / "orvane-path-probe.exe");
    // The copies' folder goes first on PATH, so a lookup that tried PATH before the system folder
    // would pick the copy.
    set_environment(L"PATH", on_path.path().wstring() + L";" + saved_path_);
    auto cmd = platform::find_program("cmd");
    ASSERT_TRUE(cmd);
    EXPECT_TRUE(same_file(*cmd, system_folder() / "cmd.exe")) << cmd->string();
    auto hostname = platform::find_program("hostname");
    ASSERT_TRUE(hostname);
    EXPECT_TRUE(same_file(*hostname, system_folder() / "hostname.exe")) << hostname->string();

    // A name found nowhere else comes from PATH ...
    auto probe = platform::find_program("orvane-path-probe");
    ASSERT_TRUE(probe);
    EXPECT_TRUE(same_file(*probe, on_path.path() / "orvane-path-probe.exe"));

    // ... and never from the working folder.
    set_environment(L"PATH", saved_path_);
    // Now only the working folder holds the probe, so neither the lookup nor a start may find it.
    SetCurrentDirectoryW(on_path.path().c_str());
    EXPECT_FALSE(platform::find_program("orvane-path-probe"));
    EXPECT_FALSE(platform::run_child("orvane-path-probe", {}));
}

TEST(WindowsPlatform, ProfileFolderIsTheUsersProfile) {
    auto profile = platform::profile_folder();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(same_file(*profile, std::filesystem::path(environment(L"USERPROFILE")))) << profile->string();
}

TEST(WindowsPlatform, ProcessorCountIsWhatWindowsReports) {
    EXPECT_EQ(std::to_string(platform::processor_count()), environment(L"NUMBER_OF_PROCESSORS"));
}

}  // namespace
