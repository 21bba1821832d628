#pragma once
// Helpers of the Windows suite: environment variables as UTF-8, the stand-in wsl.exe's
// argument report, temporary folders.
#include <filesystem>
#include <string>
#include <vector>

namespace orvane_windows_test {

// The variable's value, or empty when unset.
std::string environment(const std::wstring& name);
void set_environment(const std::wstring& name, const std::wstring& value);

// The stand-in wsl.exe prints each argument it received followed by a NUL byte.
std::vector<std::string> reported_arguments(const std::string& report);

// A new empty folder under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace orvane_windows_test
