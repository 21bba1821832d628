#include "in_process.hpp"

#include <cstdlib>
#include <future>

#include "commands/register_all.hpp"
#include "utils/text.hpp"

namespace orvane_test {

using namespace orvane_manager;

namespace {

// Takes on the environment that the testbed gives its calls.
bool import_environment(const Testbed& tb) {
    for (const auto& entry : utils::text::split(tb.bash("env -0"), '\0')) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    return true;
}

}  // namespace

Testbed& shared_testbed() {
    static Testbed tb("fresh");
    static const bool imported = import_environment(tb);
    (void)imported;
    return tb;
}

core::Answer call(const std::string& command, const Json& args) {
    static const core::Dispatcher* dispatcher = [] {
        auto* d = new core::Dispatcher;
        commands::register_config(*d);
        return d;
    }();
    std::promise<core::Answer> answered;
    auto answer = answered.get_future();
    if (!dispatcher->invoke_handler(
            {command, core::Payload::object(args), [&answered](core::Answer a) { answered.set_value(std::move(a)); }}))
        return core::Answer::rejected("not found");
    return answer.get();
}

}  // namespace orvane_test
