// Stand-in wsl.exe for the Windows tests under Wine. It answers the two listing calls the back
// end makes in UTF-16LE, as the real program does, and otherwise reports what would start
// inside the distribution, read from its raw command line as wsl.exe reads it:
// - the options before the command ("-d NAME") as given;
// - after "-e"/"--exec": the program and its arguments, split as Windows programs split them;
// - after "--", or for a command line given without either: the default shell (bash, or
//   $ORVANE_WSL_SHELL), "-c" and the rest of the command line as written, which that shell
//   would parse first.
// The report is each word in UTF-8 followed by a NUL byte, so that blanks, quotes, tabs,
// backslashes and line breaks show exactly. A command line longer than Windows allows is
// refused as CreateProcessW refuses it. With ORVANE_WSL_RECORD set, the same report is also
// appended to that file (for consoles whose output nobody reads). The stand-in splits the line
// itself and checks its split against the C runtime's, so a difference shows as a failure.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string utf8(std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

void write_utf16(std::wstring_view text) { std::fwrite(text.data(), sizeof(wchar_t), text.size(), stdout); }

bool blank(wchar_t c) { return c == L' ' || c == L'\t'; }

struct Word {
    std::wstring text;
    std::size_t start = 0;  // where the word begins in the raw line
};

// The words after the program name, by the usual rules: blanks separate words outside double
// quotes; 2n backslashes before a double quote give n backslashes and the quote opens or
// closes; 2n+1 give n backslashes and a literal quote; "" inside quotes is a literal quote;
// other backslashes are literal.
std::vector<Word> split(std::wstring_view line) {
    std::size_t i = 0;
    // The program name ends at the closing quote, or at the first blank when unquoted.
    if (i < line.size() && line[i] == L'"') {
        const auto close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    }
    while (i < line.size() && !blank(line[i])) ++i;
    std::vector<Word> words;
    while (true) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        Word w{{}, i};
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == L'"') {
                w.text.append(backslashes / 2, L'\\');
                if (backslashes % 2) {
                    w.text += L'"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    w.text += L'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                w.text.append(backslashes, L'\\');
                if (i < line.size() && (quoted || !blank(line[i]))) w.text += line[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

std::wstring default_shell() {
    const wchar_t* shell = _wgetenv(L"ORVANE_WSL_SHELL");
    return shell && *shell ? shell : L"bash";
}

// What starts inside the distribution, after the options.
std::vector<std::wstring> report_words(std::wstring_view line, const std::vector<Word>& words) {
    std::vector<std::wstring> report;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto& w = words[k].text;
        if ((w == L"-d" || w == L"--distribution") && k + 1 < words.size()) {
            report.insert(report.end(), {w, words[k + 1].text});
            ++k;
            continue;
        }
        if (w == L"-e" || w == L"--exec") {
            for (++k; k < words.size(); ++k) report.push_back(words[k].text);
            return report;
        }
        // The rest of the line as written: after "--" and the blanks behind it, or from here.
        std::size_t from = words[k].start;
        if (w == L"--") {
            from += 2;
            while (from < line.size() && blank(line[from])) ++from;
        }
        report.insert(report.end(), {default_shell(), L"-c", std::wstring(line.substr(from))});
        return report;
    }
    report.push_back(default_shell());  // no command: an interactive shell
    return report;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring_view line = GetCommandLineW();
    // CreateProcessW refuses a command line of more than 32,767 characters, its closing NUL
    // included, and nothing starts. Wine instead starts the program with the line cut to
    // 32,766 characters, so a line of that length counts as too long here (one character
    // stricter than Windows). The stand-in then writes what the runner answers for a failed
    // start and does nothing.
    if (line.size() >= 32766) {
        std::fputs("执行失败: The filename or extension is too long. (os error 206)\n", stderr);
        return 206;
    }
    const auto words = split(line);
    bool same = words.size() == static_cast<std::size_t>(argc - 1);
    for (std::size_t k = 0; same && k < words.size(); ++k) same = words[k].text == argv[k + 1];
    if (!same) {
        std::fprintf(stderr, "wsl stand-in: its split of the command line differs from the C runtime's: %s\n",
                     utf8(line).c_str());
        return 3;
    }
    if (words.size() == 2 && words[0].text == L"--list" && words[1].text == L"--quiet") {
        write_utf16(L"Ubuntu\r\nDebian\r\n");
        return 0;
    }
    if (words.size() == 1 && words[0].text == L"--status") {
        write_utf16(L"Default Distribution: Ubuntu\r\nDefault Version: 2\r\n");
        return 0;
    }
    std::string report;
    for (const auto& w : report_words(line, words)) report += utf8(w) + '\0';
    std::fwrite(report.data(), 1, report.size(), stdout);
    if (const wchar_t* record = _wgetenv(L"ORVANE_WSL_RECORD")) {
        if (FILE* f = _wfopen(record, L"ab")) {
            std::fwrite(report.data(), 1, report.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
