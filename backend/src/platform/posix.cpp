// POSIX side of the platform seam: posix_spawn, pipes drained together with poll.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "platform/platform.hpp"

// Passed to posix_spawn so children inherit this process's environment.
extern char** environ;

namespace orvane_manager::platform {

namespace {

// For example, ENOENT gives "No such file or directory (os error 2)".
std::string os_error(int code) { return fmt::format("{} (os error {})", std::strerror(code), code); }

struct Pipe {
    int read = -1, write = -1;
    // Closes whichever ends are still open; code that closes an end by hand sets it to -1 so it is
    // not closed twice.
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
};

bool make_pipe(Pipe& p) {
    int fds[2];
    // O_CLOEXEC keeps these ends out of unrelated children; dup2 onto 1 and 2 in the child clears
    // the flag on the copies.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read = fds[0];
    p.write = fds[1];
    return true;
}

void drain(Pipe& out_pipe, Pipe& err_pipe, std::string& out, std::string& err) {
    // Both pipes are watched together, so a child blocked writing one stream cannot stall while we
    // wait on the other.
    std::array<pollfd, 2> fds{{{out_pipe.read, POLLIN, 0}, {err_pipe.read, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        // Retries when interrupted; any other poll error stops reading, keeping what was read so
        // far.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Descriptors set to -1 are finished. POLLHUP and POLLERR are also read so
            // end-of-stream shows up as a zero read.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// The pointers refer into `path` and `args`, which must outlive the returned vector; argv[0] is
// the full path and the list ends with nullptr.
std::vector<char*> argv_of(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

bool append_file(const std::filesystem::path& file, std::string_view text) {
    // Created with 0666, narrowed by the process umask.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // O_APPEND moves to the end and writes as one step; one call keeps the record whole.
    ssize_t n;
    do {
        n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // A short write counts as failure even though part of the text may be in the file.
    return n == static_cast<ssize_t>(text.size());
}

std::filesystem::path executable_folder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to "." when /proc/self/exe cannot be read.
    return ec ? std::filesystem::path(".") : self.parent_path();
}

std::optional<std::filesystem::path> find_program(std::string_view program) {
    // The executable's own folder is searched first, then each PATH entry in order; empty entries
    // are skipped.
    std::vector<std::filesystem::path> folders{executable_folder()};
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const auto dir = rest.substr(0, colon);
            if (!dir.empty()) folders.emplace_back(dir);
            // The last entry has no colon after it.
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const auto& folder : folders) {
        auto candidate = folder / std::string(program);
        // A match must be executable and not a directory; the first match wins.
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return candidate;
    }
    return std::nullopt;
}

std::expected<ChildOutput, std::string> run_child(std::string_view program, const std::vector<std::string>& args) {
    // An embedded nul would cut the argument short at c_str(), so such arguments are refused.
    for (const auto& a : args)
        if (a.find('\0') != std::string::npos) return std::unexpected("nul byte found in provided data");
    const auto path = find_program(program);
    if (!path) return std::unexpected(os_error(ENOENT));

    Pipe out_pipe, err_pipe;
    if (!make_pipe(out_pipe) || !make_pipe(err_pipe)) return std::unexpected(os_error(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null and writes its output into the pipes.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe.write, 2);

    const std::string path_text = path->string();
    auto argv = argv_of(path_text, args);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path_text.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe.write);
    out_pipe.write = -1;
    ::close(err_pipe.write);
    err_pipe.write = -1;
    if (rc != 0) return std::unexpected(os_error(rc));

    ChildOutput result;
    // Output is drained before waiting, since a child blocked on a full pipe would never exit.
    drain(out_pipe, err_pipe, result.out, result.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by a signal reports 128 plus its number: SIGKILL (9) gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::expected<void, std::string> start_visible_console(std::string_view program, const std::vector<std::string>& args) {
    // On this side a "console" is a detached child whose output goes nowhere.
    const auto path = find_program(program);
    if (!path) return std::unexpected(os_error(ENOENT));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts in a new session, detached from our terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const std::string path_text = path->string();
    auto argv = argv_of(path_text, args);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path_text.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return std::unexpected(os_error(rc));
    // Reap it in the background so it leaves no zombie.
    std::thread([pid] {
        int s;
        ::waitpid(pid, &s, 0);
    }).detach();
    return {};
}

std::optional<std::filesystem::path> profile_folder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unknown.
    if (!home || !*home) return std::nullopt;
    return std::filesystem::path(home);
}

unsigned processor_count() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // Falls back to 1 when the count is unavailable.
    return n > 0 ? static_cast<unsigned>(n) : 1;
}

std::tm local_time(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

namespace {

void* run_body(void* body) {
    (*static_cast<const std::function<void()>*>(body))();
    return nullptr;
}

}  // namespace

bool run_with_stack(std::size_t stack_size, const std::function<void()>& body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    // The thread is created only if the stack size is accepted; a size the system refuses fails
    // without running `body`.
    const bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                         pthread_create(&thread, &attributes, run_body, const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    // Joining keeps `body` alive for the thread's whole run.
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace orvane_manager::platform
