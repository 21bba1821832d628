// Stand-in wsl.exe for the Windows tests under Wine. It answers the two listing calls the back
// end makes in UTF-16LE, as the real program does, and otherwise reports the argument vector
// it received: each argument in UTF-8 followed by a NUL byte, so that blanks, quotes, tabs,
// backslashes and line breaks show exactly. With ORVANE_WSL_RECORD set, the same report is
// also appended to that file (for consoles whose output nobody reads).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string utf8(std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

void write_utf16(std::wstring_view text) {
    std::fwrite(text.data(), sizeof(wchar_t), text.size(), stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring_view first = argc > 1 ? argv[1] : L"";
    if (argc == 3 && first == L"--list" && std::wstring_view(argv[2]) == L"--quiet") {
        write_utf16(L"Ubuntu\r\nDebian\r\n");
        return 0;
    }
    if (argc == 2 && first == L"--status") {
        write_utf16(L"Default Distribution: Ubuntu\r\nDefault Version: 2\r\n");
        return 0;
    }
    std::string report;
    for (int i = 1; i < argc; ++i) report += utf8(argv[i]) + '\0';
    std::fwrite(report.data(), 1, report.size(), stdout);
    if (const wchar_t* record = _wgetenv(L"ORVANE_WSL_RECORD")) {
        if (FILE* f = _wfopen(record, L"ab")) {
            std::fwrite(report.data(), 1, report.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
