// opener.exe: a stand-in for the user's browser, registered in the test prefix as the handler
// of http, https and mailto addresses. It appends its raw command line and the arguments it
// received, as one JSON line, to the file named by ORVANE_OPENER_LOG, and opens nothing.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const wchar_t* line = GetCommandLineW();
    nlohmann::json record{{"command_line", utf8(line)}, {"argv", nlohmann::json::array()}};
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(line, &count)) {
        for (int i = 0; i < count; ++i) record["argv"].push_back(utf8(argv[i]));
        LocalFree(argv);
    }
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetEnvironmentVariableW(L"ORVANE_OPENER_LOG", path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return 2;
    const std::string text = record.dump() + "\n";
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
