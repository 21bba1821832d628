/*
 * Gives each test its own temporary folder with a state directory, where the testbed scenario is
 * laid out, and a profile directory, which serves as the back end's home. Every script runs
 * through bash(), which rebuilds the active testbed's environment in front of the script each
 * time, so no call depends on an earlier one. invoke() runs orvane-invoke through that same
 * environment and reads the JSON line it prints last. activate_in_process() sets the same
 * variables on the test process itself.
 */
#include "support/testbed.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/platform.hpp"
#include "utils/quote.hpp"

namespace orvane_test {

using orvane_manager::utils::quote::bash_word;

std::filesystem::path source_dir() { return ORVANE_SOURCE_DIR; }
std::filesystem::path bin_dir() { return ORVANE_BIN_DIR; }

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

Testbed::Testbed(const std::string& scenario) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so after it succeeds `pattern` names the directory it
    // created.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    state_ = root_ / "state";
    profile_ = root_ / "profile";
    std::filesystem::create_directories(profile_);
    switch_scenario(scenario);
}

// The pid files live inside root_, so the kill loop has to run before the folder is removed.
Testbed::~Testbed() {
    // Stops whatever the scenario started (gateways), then removes the folder.
    bash("for f in \"$ORVANE_TESTBED\"/run/*.pid; do [ -f \"$f\" ] && kill $(cat \"$f\") 2>/dev/null; done; true");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path Testbed::distro_home(const std::string& distro) const {
    return state_ / "distros" / distro / "home";
}

void Testbed::switch_scenario(const std::string& scenario) {
    int code = 0;
    // The activation's stdout is discarded, so `out` holds only what bash() merges in from stderr,
    // and that is what the exception reports.
    const auto out = bash(". " + bash_word((source_dir() / "testbed/activate").string()) + " " +
                              bash_word(state_.string()) + " " + bash_word(scenario) + " >/dev/null",
                          &code);
    if (code != 0) throw std::runtime_error("scenario " + scenario + " failed: " + out);
}

std::string Testbed::bash(const std::string& script, int* exit_code) const {
    // The environment of an active testbed, without laying the scenario out again.
    std::string prelude = "export HOME=" + bash_word(profile_.string()) + "; ";
    // Keys go in unquoted and must be valid shell names; values are quoted with bash_word.
    for (const auto& [k, v] : env) prelude += "export " + k + "=" + bash_word(v) + "; ";
    prelude += "export ORVANE_TESTBED=" + bash_word(state_.string()) + " ORVANE_TESTBED_ROOT=" +
               bash_word((source_dir() / "testbed").string()) + "; ";
    prelude += "export PATH=\"$ORVANE_TESTBED/bin:$ORVANE_TESTBED_ROOT/tools:$PATH\"; ";
    prelude += ". \"$ORVANE_TESTBED_ROOT/settings.sh\"; ";
    // The newline before the closing brace keeps a script that ends in a comment from swallowing
    // it, and 2>&1 puts stderr into the answered output.
    auto child = orvane_manager::platform::run_child("bash", {"-c", prelude + "{ " + script + "\n} 2>&1"});
    if (!child) throw std::runtime_error(child.error());
    if (exit_code) *exit_code = child->exit_code;
    return child->out;
}

void Testbed::activate_in_process() const {
    // Kept from the first call, so activating a second testbed replaces the first one's
    // directories instead of stacking them on PATH.
    static const std::string original_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("ORVANE_TESTBED", state_.c_str(), 1);
    ::setenv("ORVANE_TESTBED_ROOT", (source_dir() / "testbed").c_str(), 1);
    const std::string path = (state_ / "bin").string() + ":" + (source_dir() / "testbed/tools").string() + ":" + original_path;
    ::setenv("PATH", path.c_str(), 1);
}

Invocation Testbed::invoke(const std::string& command, const std::string& args) const {
    int code = 0;
    Invocation result;
    // Stderr is dropped, so raw holds only what the tool printed on stdout.
    result.raw = bash(bash_word((bin_dir() / "orvane-invoke").string()) + " " + bash_word(command) + " " +
                          bash_word(args) + " 2>/dev/null",
                      &code);
    // When raw ends in a newline, the search starts two bytes before the end, past that newline;
    // for "log\n{\"ok\":1}\n" it finds the first newline, and last becomes "{\"ok\":1}\n".
    const auto newline = result.raw.rfind('\n', result.raw.size() - (result.raw.ends_with('\n') ? 2 : 0));
    const auto last = result.raw.substr(newline == std::string::npos ? 0 : newline + 1);
    auto line = orvane_manager::Json::parse(last, nullptr, false);
    if (line.is_discarded()) throw std::runtime_error("orvane-invoke printed: " + result.raw);
    // Success is decided by whether an "ok" key is present; any other line must carry a string
    // "err".
    result.ok = line.contains("ok");
    if (result.ok) result.value = line["ok"];
    else result.error = line["err"].get<std::string>();
    return result;
}

}  // namespace orvane_test
