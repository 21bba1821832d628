// The IPC bridge: messages in, replies out, answers of asynchronous commands handed back to
// the main loop, and which addresses the page may open.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "app/bridge.hpp"

namespace {

using namespace orvane_manager;
using namespace orvane_manager::app;

// A main loop of our own: posted tasks wait until the test thread runs them.
class MainLoop {
public:
    // The task is queued under the mutex because the bridge may post from the thread that ran an
    // asynchronous command; notify_one wakes run_until if it is waiting.
    Bridge::Post poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }
    // Runs posted tasks on this thread until `done` holds.
    void run_until(const std::function<bool()>& done) {
        // done is checked before any wait, so a synchronous command whose reply arrived inside
        // handle ends the loop without a task being posted.
        while (!done()) {
            std::unique_lock lock(mutex_);
            // Waits at most ten seconds, so a reply that never comes fails the test instead of
            // hanging it; the lock is dropped before the task runs, so a task can post again
            // without blocking on mutex_.
            ASSERT_TRUE(ready_.wait_for(lock, std::chrono::seconds(10), [this] { return !tasks_.empty(); }));
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

struct Fixture : testing::Test {
    Fixture() {
        // Each command body that records body_thread lets the tests compare the thread it ran on
        // with the test thread.
        dispatcher.sync(
            "sync_echo",
            [this](std::string text) -> core::Reply {
                body_thread = std::this_thread::get_id();
                return OrderedJson(text);
            },
            core::arg::text("text"));
        dispatcher.sync("sync_fail", []() -> core::Reply { return fail("同步失败"); });
        // The expected reply lists n before list, the order they are set here.
        dispatcher.async(
            "async_record",
            [this](std::uint32_t n) -> core::Reply {
                body_thread = std::this_thread::get_id();
                OrderedJson record = OrderedJson::object();
                record["n"] = n;
                record["list"] = {"a", "b"};
                return record;
            },
            core::arg::u32("n"));
        dispatcher.async("async_fail", []() -> core::Reply { return fail("异步失败"); });
        // Answers the argument as it came, so the nesting test can see a deep value come back
        // whole.
        dispatcher.sync(
            "sync_value", [](Json value) -> core::Reply { return to_ordered(value); }, core::arg::any("value"));
    }

    // Sends one message and runs the main loop until its reply; the reply's thread is kept.
    std::string call(const std::string& message) {
        // Stays empty until the bridge calls the reply callback, which is what run_until waits
        // for.
        std::optional<std::string> reply;
        bridge.handle(message, [&](std::string text) {
            reply_thread = std::this_thread::get_id();
            reply = std::move(text);
        });
        loop.run_until([&] { return reply.has_value(); });
        return *reply;
    }

    // dispatcher and loop are declared before bridge, so both exist when bridge is built from
    // them.
    core::Dispatcher dispatcher;
    MainLoop loop;
    std::vector<std::string> opened;
    Result<void> open_result;
    // Records every address the bridge hands over and answers open_result; left
    // default-constructed, it yields {"ok":null}.
    Bridge bridge{dispatcher, loop.poster(), [this](const std::string& url) -> Result<void> {
                      opened.push_back(url);
                      return open_result;
                  }};
    std::thread::id body_thread, reply_thread;
};

// A synchronous command's body and its reply both run on the thread that called handle.
TEST_F(Fixture, SynchronousCommandsRunOnTheCallingThread) {
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_echo","args":{"text":"你好"}})"), R"({"ok":"你好"})");
    EXPECT_EQ(body_thread, std::this_thread::get_id());
    EXPECT_EQ(reply_thread, std::this_thread::get_id());
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_fail","args":{}})"), R"({"err":"同步失败"})");
}

// The body runs off the test thread, but the reply comes back through the posted task, on the
// thread that runs the loop.
TEST_F(Fixture, AsynchronousAnswersComeBackOnTheMainLoop) {
    EXPECT_EQ(call(R"({"kind":"invoke","command":"async_record","args":{"n":7}})"),
              R"({"ok":{"n":7,"list":["a","b"]}})");
    EXPECT_NE(body_thread, std::this_thread::get_id());
    EXPECT_EQ(reply_thread, std::this_thread::get_id());
    // A message with no args at all is accepted for a command that takes none.
    EXPECT_EQ(call(R"({"kind":"invoke","command":"async_fail"})"), R"({"err":"异步失败"})");
}

// Command names match case-sensitively, and argument errors name both the key and the command.
TEST_F(Fixture, DispatcherRejectionsReachThePage) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"kind":"invoke","command":"Sync_echo","args":{}})", R"({"err":"Command Sync_echo not found"})"},
        {R"({"kind":"invoke","command":"sync_echo","args":{}})",
         R"({"err":"invalid args `text` for command `sync_echo`: command sync_echo missing required key text"})"},
        {R"({"kind":"invoke","command":"async_record","args":{"n":-1}})",
         R"({"err":"invalid args `n` for command `async_record`: invalid value: integer `-1`, expected u32"})"},
        // Unknown keys are ignored.
        {R"({"kind":"invoke","command":"sync_echo","args":{"text":"x","extra":1}})", R"({"ok":"x"})"},
    };
    for (const auto& [message, reply] : cases) EXPECT_EQ(call(message), reply) << message;
}

// Every message that is not JSON, not an object, lacks kind or command, has a command that is not
// a string, has an unknown kind, or is an openUrl without url gets an err beginning "invalid
// bridge message".
TEST_F(Fixture, MalformedMessagesAreRejected) {
    for (const char* message :
         {"", "not json", "[]", R"({"command":"sync_echo"})", R"({"kind":"invoke"})",
          R"({"kind":"invoke","command":5})", R"({"kind":"execute","program":"cmd"})", R"({"kind":"openUrl"})"}) {
        const auto reply = Json::parse(call(message));
        EXPECT_TRUE(reply.contains("err")) << message;
        EXPECT_TRUE(reply["err"].get<std::string>().starts_with("invalid bridge message")) << message;
    }
}

// Copying and answering a value recurse once per level of it: 20,000 levels, even in a key
// that the command ignores, ended the process on the stack.
TEST_F(Fixture, MessagesNestedBeyondTheLimitAreRefusedAndTheBridgeGoesOn) {
    // nested(3) is "[[[]]]", three levels deep.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string refused =
        R"({"err":"invalid bridge message: recursion limit exceeded: more than 128 nested arrays and objects"})";
    // Refused even though the command ignores extra, so the depth is checked before any argument
    // is read.
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_echo","args":{"text":"x","extra":)" + nested(20'000) + "}}"),
              refused);
    EXPECT_EQ(call(R"({"kind":"invoke","command":"async_record","args":{"n":1,"extra":)" + nested(20'000) + "}}"),
              refused);
    EXPECT_EQ(call(R"({"kind":"openUrl","url":"https://example.com","extra":)" + nested(20'000) + "}"), refused);
    // The refused openUrl never reached the opener.
    EXPECT_TRUE(opened.empty());
    // A normal message after the refusals still gets its answer.
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_echo","args":{"text":"x"}})"), R"({"ok":"x"})");

    // Below the message and its arguments, a value may nest 126 levels; it is taken whole.
    const auto deepest = nested(kMaxNesting - 2);
    // With the message and args objects, kMaxNesting - 2 levels make kMaxNesting in all and are
    // accepted; one level more is refused.
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_value","args":{"value":)" + deepest + "}}"),
              R"({"ok":)" + deepest + "}");
    EXPECT_EQ(call(R"({"kind":"invoke","command":"sync_value","args":{"value":)" + nested(kMaxNesting - 1) + "}}"),
              refused);
}

TEST_F(Fixture, OpensOnlyWebAndMailAddresses) {
    EXPECT_EQ(call(R"({"kind":"openUrl","url":"https://example.com/docs?a=1"})"), R"({"ok":null})");
    EXPECT_EQ(call(R"({"kind":"openUrl","url":"mailto:team@example.com"})"), R"({"ok":null})");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/docs?a=1", "mailto:team@example.com"}));

    // A scheme outside http, https and mailto is refused before the opener is called, so opened
    // stays at two.
    const auto refused = call(R"({"kind":"openUrl","url":"file:///etc/passwd"})");
    EXPECT_EQ(refused, R"({"err":"只能打开 http、https 或 mailto 链接: file:///etc/passwd"})");
    EXPECT_EQ(opened.size(), 2u);

    // The opener's own error text goes to the page as err.
    open_result = fail("no browser");
    EXPECT_EQ(call(R"({"kind":"openUrl","url":"http://example.com"})"), R"({"err":"no browser"})");
}

// What Windows splices into a browser's command line stays one argument.
TEST(OpenableUrl, ShellSafeForm) {
    // Quotes, spaces, a tab and DEL are percent-encoded; non-ASCII characters, an existing %E4,
    // and ?, &, = and # are left as they are.
    EXPECT_EQ(shell_safe_url("https://example.com/a?b=\"2\" c"), "https://example.com/a?b=%222%22%20c");
    EXPECT_EQ(shell_safe_url("mailto:a@b.c?subject=\t\x7f"), "mailto:a@b.c?subject=%09%7F");
    EXPECT_EQ(shell_safe_url("https://例子.cn/%E4?x=1&y=2#z"), "https://例子.cn/%E4?x=1&y=2#z");
}

// The scheme matches in any case; http and https need a host after "//", mailto needs something
// after the colon, and a leading space is refused.
TEST(OpenableUrl, Schemes) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},
        {"https://github.com/orvane/orvane-agent", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:a@example.com", true},
        {"https://127.0.0.1:8642/v1/models", true},
        {"file:///C:/Windows/System32/cmd.exe", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com", false},
        {"ms-settings:network", false},
        {"wsl://Ubuntu", false},
        {"orvane://localhost/index.html", false},
        {"//example.com", false},
        {"example.com", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.com", false},
        {"mailto:", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(is_openable_url(url), ok) << url;
}

}  // namespace
