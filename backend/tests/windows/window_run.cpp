/*
 * Starts orvane-manager.exe from a copy in a fresh temporary folder and gathers what the run
 * produced. run_window copies the executable, the test wsl.exe and the chosen loader, writes the
 * script, and builds an environment block that points the runtime's transcript, script and opener
 * log into that folder. It then polls the process until it exits or the run limit passes,
 * optionally reading and closing the process's first visible dialog. Afterwards it waits for the
 * opener's records, and reads the transcript, the opener log and the bytes app.log gained since
 * the start.
 */
#include "window_run.hpp"

#include <windows.h>

#include <shlobj.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/platform.hpp"
#include "platform/windows_text.hpp"
#include "support.hpp"

namespace orvane_windows_test {

namespace {

using orvane_manager::platform::narrow;
using orvane_manager::platform::widen;

using orvane_manager::Json;
namespace fs = std::filesystem;

// Generous: a run under Wine on a loaded machine takes a few seconds.
constexpr auto kRunLimit = std::chrono::seconds(90);
// Separate wait for the opener, which may still be writing after the window process has exited.
constexpr auto kOpenerLimit = std::chrono::seconds(30);

// Returns the file from the given byte offset to the end, or an empty string when it cannot be
// opened.
std::string read_file(const fs::path& file, std::uintmax_t offset = 0) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blank lines are skipped, and a line that does not parse is kept as an "unreadable-line" record
// so a malformed transcript still shows up in assertions.
std::vector<Json> json_lines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        Json record = Json::parse(line, nullptr, false);
        if (record.is_discarded()) record = Json{{"event", "unreadable-line"}, {"line", line}};
        lines.push_back(std::move(record));
    }
    return lines;
}

// Returns an empty path when the shell lookup fails. The buffer is freed in both cases.
fs::path known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

fs::path log_file() { return profile() / ".orvane-manager" / "logs" / "app.log"; }

// The child's environment: ours with the stand-in's variables set.
std::wstring environment_block(const std::vector<std::pair<std::wstring, std::wstring>>& set) {
    // Copies the current environment entry by entry and drops every entry that one of the given
    // names overrides, then appends the given pairs.
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        const std::wstring text(entry);
        bool replaced = false;
        // A name matches only when '=' follows it directly and case is ignored, so an entry
        // "Path=..." is replaced by "PATH" while "PATHEXT=..." is kept.
        for (const auto& [name, value] : set)
            replaced = replaced || (text.size() > name.size() && text[name.size()] == L'=' &&
                                    _wcsnicmp(text.c_str(), name.c_str(), name.size()) == 0);
        if (!replaced) block += text + L'\0';
    }
    FreeEnvironmentStringsW(strings);
    for (const auto& [name, value] : set) block += name + L"=" + value + L'\0';
    // The block ends with an extra NUL, giving the double terminator CreateProcessW expects.
    block += L'\0';
    return block;
}

struct DialogSearch {
    DWORD pid;
    HWND found = nullptr;
};

// Enumeration callback: stops at the first visible top-level window of the given process whose
// class is the dialog class, and returns FALSE to end EnumWindows.
BOOL CALLBACK find_dialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<DialogSearch*>(parameter);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t class_name[64] = L"";
    GetClassNameW(window, class_name, 64);
    if (pid == search->pid && IsWindowVisible(window) && wcscmp(class_name, L"#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Appends the text of each non-empty Static child to the accumulated string, separated by
// newlines. It returns TRUE so every child is visited.
BOOL CALLBACK collect_static_text(HWND child, LPARAM parameter) {
    wchar_t class_name[64] = L"";
    GetClassNameW(child, class_name, 64);
    if (_wcsicmp(class_name, L"Static") == 0) {
        const int length = GetWindowTextLengthW(child);
        // Room for the terminator; the resize then keeps only the characters actually copied.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
        auto* all = reinterpret_cast<std::wstring*>(parameter);
        if (!text.empty()) *all += (all->empty() ? L"" : L"\n") + text;
    }
    return TRUE;
}

// Caption text, truncated to 511 characters.
std::wstring window_text(HWND window) {
    std::wstring text(512, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), 512)));
    return text;
}

void copy_into(const fs::path& file, const fs::path& folder) {
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

std::vector<Json> WindowRun::events(const std::string& name) const {
    std::vector<Json> found;
    for (const auto& record : transcript)
        if (record.value("event", "") == name) found.push_back(record);
    return found;
}

// Linear search; std::string::npos marks absence, matching how the tests compare indices.
std::size_t WindowRun::index_of(const std::string& name) const {
    for (std::size_t i = 0; i < transcript.size(); ++i)
        if (transcript[i].value("event", "") == name) return i;
    return std::string::npos;
}

fs::path test_folder() { return orvane_manager::platform::executable_folder(); }
fs::path local_app_data() { return known_folder(FOLDERID_LocalAppData); }
fs::path profile() { return known_folder(FOLDERID_Profile); }

WindowRun run_window(const WindowOptions& options) {
    WindowRun run;
    // Shared so that copies of the returned run keep the temporary folder alive until the last one
    // goes.
    run.work = std::make_shared<TempFolder>();
    const fs::path work = run.work->path();
    run.folder = work / "app";
    fs::create_directories(run.folder);
    copy_into(test_folder() / "orvane-manager.exe", run.folder);
    copy_into(test_folder() / "wsl.exe", run.folder);  // the exe looks programs up in its own folder first
    if (options.loader == Loader::StandIn)
        copy_into(test_folder() / "webview2-stand-in" / "WebView2Loader.dll", run.folder);
    if (options.loader == Loader::Real) copy_into(fs::path("Z:" ORVANE_TEST_REAL_LOADER), run.folder);

    const fs::path script = work / "script.txt", transcript = work / "transcript.jsonl", opener = work / "opened.jsonl";
    std::ofstream(script, std::ios::binary) << options.script;
    std::error_code ec;
    // Size of app.log before the run, so that only the bytes appended during it are read back.
    const auto log_before = fs::exists(log_file()) ? fs::file_size(log_file(), ec) : 0;

    std::wstring block = environment_block({
        {L"ORVANE_WEBVIEW2_MODE", widen(options.mode.empty() ? "ok" : options.mode)},
        {L"ORVANE_WEBVIEW2_TRANSCRIPT", transcript.wstring()},
        {L"ORVANE_WEBVIEW2_SCRIPT", script.wstring()},
        {L"ORVANE_OPENER_LOG", opener.wstring()},
    });
    const fs::path exe = run.folder / "orvane-manager.exe";
    // CreateProcessW may write into the command-line buffer, hence a mutable string.
    std::wstring command = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The wide block requires CREATE_UNICODE_ENVIRONMENT. The working directory is the app folder
    // and no handles are inherited.
    run.started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                                 block.data(), run.folder.c_str(), &startup, &process);
    // On failure the run returns with only started false and the other fields at their defaults.
    if (!run.started) return run;
    CloseHandle(process.hThread);

    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    bool dialog_closed = false;
    // Polls every 100 ms, which also paces the dialog search below.
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            TerminateProcess(process.hProcess, 1);
            // After termination the exit code reads as 1.
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
        // At most one dialog is handled per run.
        if (!options.expect_dialog || dialog_closed) continue;
        DialogSearch search{process.dwProcessId};
        EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) continue;
        std::wstring text;
        EnumChildWindows(search.found, collect_static_text, reinterpret_cast<LPARAM>(&text));
        // The dialog can be visible before its text is set, so an empty text means try again on
        // the next poll.
        if (text.empty()) continue;  // still being filled
        run.dialog_caption = narrow(window_text(search.found));
        run.dialog_text = narrow(text);
        // As a user would: the OK button.
        PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        dialog_closed = true;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exit_code = code;
    CloseHandle(process.hProcess);

    // The opener runs on its own after the window handed it the address.
    const auto opener_deadline = std::chrono::steady_clock::now() + kOpenerLimit;
    // Re-reads the whole log each poll; with opener_lines 0 this ends at once.
    while (json_lines(read_file(opener)).size() < options.opener_lines &&
           std::chrono::steady_clock::now() < opener_deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.opened = json_lines(read_file(opener));
    run.transcript_text = read_file(transcript);
    run.transcript = json_lines(run.transcript_text);
    run.log_added = read_file(log_file(), log_before);
    return run;
}

}  // namespace orvane_windows_test
