// Windows side of the platform seam: CreateProcessW without a console window, the program
// lookup order (own folder, system folder, Windows folder, PATH), the profile known-folder.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <initguid.h>  // defines FOLDERID_Profile here rather than needing it from a library
#include <knownfolders.h>
#include <shlobj.h>

#include <array>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "platform/platform.hpp"
#include "platform/windows_text.hpp"
#include "utils/quote.hpp"

namespace orvane_manager::platform {

std::wstring widen(std::string_view s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

namespace {

std::string os_error(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? narrow(text) : "unknown error";
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return fmt::format("{} (os error {})", message, code);
}

std::filesystem::path folder_of(UINT (*getter)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH];
    const UINT n = getter(buffer, MAX_PATH);
    return n && n < MAX_PATH ? std::filesystem::path(std::wstring(buffer, n)) : std::filesystem::path();
}

UINT system_folder(LPWSTR b, UINT n) { return GetSystemDirectoryW(b, n); }
UINT windows_folder(LPWSTR b, UINT n) { return GetWindowsDirectoryW(b, n); }

std::wstring environment_variable(const wchar_t* name) {
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    if (value.empty()) return value;
    value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

void read_all(HANDLE pipe, std::string& sink) {
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) sink.append(buffer, n);
}

struct Handle {
    HANDLE h = nullptr;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    void close() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = nullptr;
    }
};

// The three standard handles a child receives, and nothing else: runners work concurrently,
// and a child that inherited another run's pipe end would hold that run open until it ends.
class InheritList {
public:
    explicit InheritList(const std::array<HANDLE, 3>& handles) : handles_(handles) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        ok_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
              UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                        sizeof(HANDLE) * handles_.size(), nullptr, nullptr);
    }
    ~InheritList() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    bool ok() const { return ok_; }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::array<HANDLE, 3> handles_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ok_ = false;
};

// Creates the child: `program` looked up by name, its path and the arguments quoted into one
// command line; environment and working folder inherited.
std::expected<PROCESS_INFORMATION, std::string> create(std::string_view program, const std::vector<std::string>& args,
                                                       DWORD flags, STARTUPINFOW& startup, BOOL inherit) {
    for (const auto& a : args)
        if (a.find('\0') != std::string::npos) return std::unexpected("nul byte found in provided data");
    const auto path = find_program(program);
    if (!path) return std::unexpected(os_error(ERROR_FILE_NOT_FOUND));
    std::wstring line = widen(utils::quote::windows_command_line(narrow(path->wstring()), args));
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path->c_str(), line.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr, &startup,
                        &info))
        return std::unexpected(os_error(GetLastError()));
    return info;
}

}  // namespace

bool append_file(const std::filesystem::path& file, std::string_view text) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end of the file as
    // one step, so records of several threads never overwrite each other. Others may read,
    // append, rename or delete the file meanwhile. Within this process records also go one at
    // a time: not every file system (network shares, Wine's emulation) makes such a write one step.
    static std::mutex one_record_at_a_time;
    std::lock_guard lock(one_record_at_a_time);
    HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == text.size();
}

std::filesystem::path executable_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::filesystem::path(L".");
        if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n)).parent_path();
        buffer.resize(buffer.size() * 2);  // truncated: a long path
    }
}

std::optional<std::filesystem::path> find_program(std::string_view program) {
    const std::wstring file = widen(program) + L".exe";
    std::vector<std::filesystem::path> folders{executable_folder(), folder_of(system_folder),
                                               folder_of(windows_folder)};
    const std::wstring path = environment_variable(L"PATH");
    std::wstring_view rest(path);
    while (!rest.empty()) {
        const auto semi = rest.find(L';');
        const auto dir = rest.substr(0, semi);
        if (!dir.empty()) folders.emplace_back(std::wstring(dir));
        if (semi == std::wstring_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        auto candidate = folder / file;
        const DWORD attributes = GetFileAttributesW(candidate.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
    }
    return std::nullopt;
}

std::expected<ChildOutput, std::string> run_child(std::string_view program, const std::vector<std::string>& args) {
    // Only the child's ends are inheritable; ours stay private to this process.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read.h, &out_write.h, &inheritable, 0) ||
        !CreatePipe(&err_read.h, &err_write.h, &inheritable, 0))
        return std::unexpected(os_error(GetLastError()));
    SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read.h, HANDLE_FLAG_INHERIT, 0);
    // Empty standard input: a read by the child ends at once.
    Handle null_in(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    if (null_in.h == INVALID_HANDLE_VALUE) return std::unexpected(os_error(GetLastError()));

    InheritList inherit({null_in.h, out_write.h, err_write.h});
    if (!inherit.ok()) return std::unexpected(os_error(GetLastError()));
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null_in.h;
    startup.StartupInfo.hStdOutput = out_write.h;
    startup.StartupInfo.hStdError = err_write.h;
    startup.lpAttributeList = inherit.get();
    auto info = create(program, args, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, startup.StartupInfo, TRUE);
    if (!info) return std::unexpected(info.error());
    Handle process(info->hProcess), thread(info->hThread);
    // Our copies of the child's ends must go, or the reads below never see the end.
    out_write.close();
    err_write.close();
    null_in.close();

    ChildOutput result;
    std::thread err_reader([&] { read_all(err_read.h, result.err); });
    read_all(out_read.h, result.out);
    err_reader.join();
    WaitForSingleObject(process.h, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.h, &code);
    result.exit_code = static_cast<int>(code);
    return result;
}

std::expected<void, std::string> start_visible_console(std::string_view program, const std::vector<std::string>& args) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    auto info = create(program, args, CREATE_NEW_CONSOLE, startup, FALSE);
    if (!info) return std::unexpected(info.error());
    // Not waited for: the console lives on its own.
    CloseHandle(info->hThread);
    CloseHandle(info->hProcess);
    return {};
}

std::optional<std::filesystem::path> profile_folder() {
    PWSTR path = nullptr;
    std::optional<std::filesystem::path> result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path))) result = std::filesystem::path(path);
    CoTaskMemFree(path);  // released whether or not the lookup succeeded
    return result;
}

unsigned processor_count() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

std::tm local_time(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

namespace {

DWORD WINAPI run_body(LPVOID body) {
    (*static_cast<const std::function<void()>*>(body))();
    return 0;
}

}  // namespace

bool run_with_stack(std::size_t stack_size, const std::function<void()>& body) {
    HANDLE thread = CreateThread(nullptr, stack_size, run_body, const_cast<std::function<void()>*>(&body),
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

}  // namespace orvane_manager::platform
