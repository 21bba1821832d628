// The dispatcher: name matching, argument reading with its exact texts, and the two modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/ipc.hpp"
#include "core/log.hpp"
#include "core/panic.hpp"
#include "support/own_process.hpp"
#include "support/testbed.hpp"

using namespace orvane_manager;
using core::Answer;
using core::Dispatcher;
using core::Payload;
namespace arg = core::arg;

namespace {

struct Probe {
    Dispatcher d;
    Probe() {
        d.sync(
            "echo_text", [](std::string s) { return OrderedJson(s); }, arg::text("value"));
        d.sync(
            "lines", [](std::optional<std::uint32_t> n) { return OrderedJson(n ? *n : 100u); },
            arg::optional_u32("lines"));
        d.sync(
            "two",
            [](std::string a, bool b) {
                return OrderedJson::array({a, b});
            },
            arg::text("providerName"), arg::boolean("enabled"));
        d.sync(
            "maybe", [](std::optional<std::string> s) { return OrderedJson(s); }, arg::optional_text("apiKey"));
        d.sync(
            "anything", [](Json v) { return OrderedJson::parse(v.dump()); }, arg::any("config"));
        d.sync("fails", []() -> core::Reply { return fail("启动失败: boom"); });
        d.async("where", [] {
            std::ostringstream id;
            id << std::this_thread::get_id();
            return OrderedJson(id.str());
        });
    }

    // Answers a call made on this thread; asynchronous answers are awaited.
    std::optional<Answer> call(const std::string& name, Payload payload) {
        std::promise<Answer> promise;
        auto future = promise.get_future();
        int answers = 0;
        const bool handled = d.invoke_handler({name, std::move(payload), [&](Answer a) {
                                                   ++answers;
                                                   promise.set_value(std::move(a));
                                               }});
        if (!handled) return std::nullopt;
        auto answer = future.get();
        EXPECT_EQ(answers, 1);
        return answer;
    }
    std::optional<Answer> call(const std::string& name, const char* json) {
        return call(name, Payload::object(Json::parse(json)));
    }
};

}  // namespace

TEST(Dispatch, NamesMatchWholeAndCaseSensitive) {
    Probe p;
    for (const char* name : {"Echo_text", "echo_text ", "echo", "", "nope"}) {
        EXPECT_FALSE(p.call(name, "{}")) << name;
    }
    EXPECT_EQ(Dispatcher::not_found("nope"), "Command nope not found");
    EXPECT_TRUE(p.call("echo_text", R"({"value":"x"})"));
}

TEST(Dispatch, ArgumentErrorsCarryKeyCommandAndReaderText) {
    Probe p;
    struct Case {
        const char* command;
        const char* args;
        const char* error;
    } cases[] = {
        {"echo_text", "{}",
         "invalid args `value` for command `echo_text`: command echo_text missing required key value"},
        {"echo_text", R"({"value":null})",
         "invalid args `value` for command `echo_text`: invalid type: null, expected a string"},
        {"echo_text", R"({"value":5})",
         "invalid args `value` for command `echo_text`: invalid type: integer `5`, expected a string"},
        {"lines", R"({"lines":-1})",
         "invalid args `lines` for command `lines`: invalid value: integer `-1`, expected u32"},
        {"lines", R"({"lines":4294967296})",
         "invalid args `lines` for command `lines`: invalid value: integer `4294967296`, expected u32"},
        {"lines", R"({"lines":"5"})",
         "invalid args `lines` for command `lines`: invalid type: string \"5\", expected u32"},
        {"lines", R"({"lines":2.5})",
         "invalid args `lines` for command `lines`: invalid type: floating point `2.5`, expected u32"},
        // The first failing argument ends the call.
        {"two", R"({"enabled":"yes"})",
         "invalid args `providerName` for command `two`: command two missing required key providerName"},
        {"two", R"({"providerName":"a","enabled":"yes"})",
         "invalid args `enabled` for command `two`: invalid type: string \"yes\", expected a boolean"},
        {"anything", "{}",
         "invalid args `config` for command `anything`: command anything missing required key config"},
    };
    for (const auto& c : cases) {
        auto a = p.call(c.command, c.args);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->ok) << c.args;
        EXPECT_EQ(a->error, c.error);
    }
}

TEST(Dispatch, OptionalArgumentsAndExtraKeys) {
    Probe p;
    EXPECT_EQ(p.call("lines", "{}")->value, 100);
    EXPECT_EQ(p.call("lines", R"({"lines":null})")->value, 100);
    EXPECT_EQ(p.call("lines", R"({"lines":4294967295})")->value, 4294967295u);
    EXPECT_TRUE(p.call("maybe", R"({"apiKey":null})")->value.is_null());
    EXPECT_EQ(p.call("echo_text", R"({"value":"v","unknown":[1,2]})")->value, "v");
    EXPECT_TRUE(p.call("anything", R"({"config":null})")->value.is_null());
    EXPECT_EQ(p.call("two", R"({"providerName":"a","enabled":true})")->value.dump(), R"(["a",true])");
}

TEST(Dispatch, BytesPayloadFailsEveryArgumentRead) {
    Probe p;
    auto a = p.call("echo_text", Payload::bytes());
    EXPECT_EQ(a->error,
              "invalid args `value` for command `echo_text`: command echo_text expected a value for key value but the "
              "IPC call used a bytes payload");
    EXPECT_EQ(p.call("lines", Payload::bytes())->error,
              "invalid args `lines` for command `lines`: command lines expected a value for key lines but the IPC call "
              "used a bytes payload");
}

TEST(Dispatch, BodyErrorsPassUnchanged) {
    Probe p;
    auto a = p.call("fails", "{}");
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->error, "启动失败: boom");
}

TEST(Dispatch, SyncRunsOnCallerAsyncOnWorker) {
    Probe p;
    std::thread::id answered_on;
    bool done = false;
    p.d.invoke_handler({"echo_text", Payload::object(Json::parse(R"({"value":"x"})")), [&](Answer) {
                            answered_on = std::this_thread::get_id();
                            done = true;
                        }});
    EXPECT_TRUE(done);  // answered before invoke_handler returned
    EXPECT_EQ(answered_on, std::this_thread::get_id());

    std::ostringstream here;
    here << std::this_thread::get_id();
    auto a = p.call("where", "{}");
    EXPECT_TRUE(a->ok);
    EXPECT_NE(a->value.get<std::string>(), here.str());
}

TEST(Dispatch, ManyAsyncCallsAreEachAnsweredOnce) {
    Dispatcher d;
    d.async(
        "slow",
        [](std::uint32_t n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return OrderedJson(n);
        },
        arg::u32("n"));
    constexpr int kCalls = 16;
    std::vector<std::promise<Answer>> promises(kCalls);
    std::vector<std::future<Answer>> futures;
    for (auto& pr : promises) futures.push_back(pr.get_future());
    for (int i = 0; i < kCalls; ++i) {
        ASSERT_TRUE(d.invoke_handler({"slow", Payload::object(Json{{"n", i}}),
                                      [&promises, i](Answer a) { promises[i].set_value(std::move(a)); }}));
    }
    for (int i = 0; i < kCalls; ++i) {
        auto a = futures[i].get();
        EXPECT_EQ(a.value, i) << a.error;
    }
}

// A body that throws, on the caller's thread or on a worker, rejects only its own call with
// the fixed text and an error record; the process and the other calls go on. Run in a child
// process with the panic hook installed, as the program runs.
TEST(Dispatch, ThrowingBodyRejectsOnlyItsCall) {
    // A forked copy of a process whose task pool earlier tests started has no workers.
    if (!orvane_test::in_own_process()) return;
    orvane_test::Testbed tb("fresh");
    static std::filesystem::path log_file;
    log_file = tb.profile() / "app.log";
    EXPECT_EXIT(
        {
            panic::install_hook([] { return log_file; });
            log::install(log_file, "info");
            Probe p;
            p.d.sync("throws_here", []() -> core::Reply { throw std::runtime_error("bad state on the caller"); });
            p.d.async("throws_on_worker", []() -> core::Reply { throw std::out_of_range("bad index on a worker"); });
            p.d.async("throws_anything", []() -> core::Reply { throw 42; });
            bool all = true;
            for (const char* name : {"throws_here", "throws_on_worker", "throws_anything"}) {
                auto a = p.call(name, "{}");
                all = all && a && !a->ok && a->error == Dispatcher::kCommandFailed;
                auto next = p.call("echo_text", R"({"value":"still here"})");
                all = all && next && next->ok && next->value == "still here";
            }
            std::_Exit(all ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
    const std::string log = orvane_test::read_file(log_file);
    for (const char* record : {"ERROR - 命令 throws_here 执行时抛出异常: bad state on the caller",
                               "ERROR - 命令 throws_on_worker 执行时抛出异常: bad index on a worker",
                               "ERROR - 命令 throws_anything 执行时抛出未知异常"}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\n" << log;
    }
    EXPECT_EQ(log.find("PANIC"), std::string::npos) << log;
}

// Our own panic() inside a body is not caught: it writes its record and ends the process.
TEST(Dispatch, PanicInsideABodyStillEndsTheProcess) {
    if (!orvane_test::in_own_process()) return;  // the same: a fresh pool to fork
    orvane_test::Testbed tb("fresh");
    static std::filesystem::path log_file;
    log_file = tb.profile() / "app.log";
    ::unsetenv(panic::kBacktraceVariable);
    EXPECT_EXIT(
        {
            panic::install_hook([] { return log_file; });
            Probe p;
            p.d.async("panics", []() -> core::Reply { panic::panic("invariant broken"); });
            p.call("panics", "{}");
        },
        testing::ExitedWithCode(101), "PANIC: panicked at .*dispatch_test.cpp");
    EXPECT_NE(orvane_test::read_file(log_file).find(":\ninvariant broken\nBacktrace: <disabled>\n"), std::string::npos);
}
