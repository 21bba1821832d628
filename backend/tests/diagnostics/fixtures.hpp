#pragma once
// Fixtures of the diagnostics suites: the agent's ".env" of a testbed, calls with JSON
// arguments, and waiting for a console that runs on its own.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/testbed.hpp"

namespace diagnostics_test {

using orvane_manager::Json;
using orvane_test::Invocation;
using orvane_test::Testbed;

struct Agent {
    explicit Agent(const std::string& scenario = "installed") : tb(scenario) {}
    Testbed tb;

    std::filesystem::path env_path() const { return tb.distro_home() / ".orvane" / ".env"; }
    void put_env(const std::string& content) const { orvane_test::write_file(env_path(), content); }
    std::string env() const { return orvane_test::read_file(env_path()); }
    std::string log() const { return orvane_test::read_file(tb.log_file()); }

    Invocation call(const std::string& command, const Json& args = Json::object()) const {
        return tb.invoke(command, args.dump());
    }
    Invocation get(const std::string& platform) const { return call("get_channel_config", {{"platform", platform}}); }
    Invocation save(const Json& config) const { return call("save_channel_config", {{"config", config}}); }
    Invocation test(const std::string& platform) const {
        return call("test_channel_connection", {{"platform", platform}});
    }

    // What the testbed's consoles were asked to run, and what they printed.
    std::string consoles() const { return orvane_test::read_file(tb.state() / "consoles.log"); }
    std::string console_output() const { return orvane_test::read_file(tb.state() / "consoles.out"); }
};

// Polls until `done()` holds or about twenty seconds have passed.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

}  // namespace diagnostics_test
