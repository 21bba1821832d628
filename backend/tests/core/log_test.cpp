// The application log: line format, level filter, the file and standard-error copies.
#include <gtest/gtest.h>

#include <regex>

#include "core/log.hpp"
#include "core/log_filter.hpp"
#include "core/panic.hpp"
#include "support/own_process.hpp"
#include "support/concurrent_appends.hpp"
#include "support/testbed.hpp"

using namespace orvane_manager;
using log::Level;

TEST(LogFormat, LineTemplateAndTime) {
    EXPECT_EQ(log::format_line("2026-01-02 03:04:05.006", Level::Warn, "[服务] x"),
              "[2026-01-02 03:04:05.006] WARN - [服务] x\n");
    EXPECT_TRUE(std::regex_match(log::local_time_now(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
}

TEST(LogFilter, DirectivesChooseTheMostSpecificTarget) {
    struct Case {
        const char* filter;
        Level level;
        const char* target;
        bool allowed;
    } cases[] = {
        {"info", Level::Info, "orvane_manager::utils::shell", true},
        {"info", Level::Debug, "orvane_manager::utils::shell", false},
        {"warn", Level::Info, "orvane_manager", false},
        {"info,orvane_manager::utils::shell=debug", Level::Debug, "orvane_manager::utils::shell", true},
        {"info,orvane_manager::utils::shell=debug", Level::Debug, "orvane_manager::utils::wsl", false},
        {"info,orvane_manager=trace", Level::Trace, "orvane_manager::commands::config", true},
        {"info,orvane_manager::utils=debug", Level::Debug, "orvane_manager::utilsx", false},
        {"debug,orvane_manager::utils::shell=error", Level::Warn, "orvane_manager::utils::shell", false},
        {"off", Level::Error, "orvane_manager", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log::parse_filter(c.filter).allows(c.level, c.target), c.allowed) << c.filter << " " << c.target;
    }
    EXPECT_EQ(log::parse_filter("info,orvane_manager::utils::shell=debug").max_level(), Level::Debug);
    auto bad = log::parse_filter("info,x=loud");
    EXPECT_EQ(bad.rejected, std::vector<std::string>{"x=loud"});
    EXPECT_EQ(bad.max_level(), Level::Info);
}

TEST(LogFile, AppendsRecordsAndKeepsTrailingBreakInFileOnly) {
    if (!orvane_test::in_own_process()) return;  // the log is installed once per process
    orvane_test::Testbed tb("fresh");
    const auto file = tb.profile() / "app.log";
    log::install(file, "info");
    testing::internal::CaptureStderr();
    log::info("orvane_manager", "第一行\n");
    log::debug("orvane_manager", "hidden {}", 1);
    log::warn("orvane_manager::commands::service", "second");
    const std::string err = testing::internal::GetCapturedStderr();

    const std::regex file_form(R"(\[[0-9: .-]{23}\] INFO - 第一行\n\n\[[0-9: .-]{23}\] WARN - second\n)");
    EXPECT_TRUE(std::regex_match(orvane_test::read_file(file), file_form)) << orvane_test::read_file(file);
    const std::regex err_form(R"(\[[0-9: .-]{23}\] INFO - 第一行\n\[[0-9: .-]{23}\] WARN - second\n)");
    EXPECT_TRUE(std::regex_match(err, err_form)) << err;

    // A vanished log folder loses records silently.
    std::filesystem::remove(file);
    std::filesystem::rename(tb.profile(), tb.profile().string() + ".gone");
    log::info("orvane_manager", "lost");
    std::filesystem::rename(tb.profile().string() + ".gone", tb.profile());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LogFile, ThreadsAppendingLongRecordsAtOnceKeepEveryRecordWhole) {
    orvane_test::Testbed tb("fresh");
    orvane_concurrent_appends::expect_whole_lines(tb.profile() / "app.log");
}

TEST(LogStartup, StartLinesWithQuotedPathAndFilterDefault) {
    orvane_test::Testbed tb("fresh");
    tb.invoke("get_wsl_distributions");
    const auto text = orvane_test::read_file(tb.log_file());
    EXPECT_NE(text.find("] INFO - 🧠 Orvane Manager 启动\n"), std::string::npos);
    EXPECT_NE(text.find("] INFO - 日志文件: \"" + tb.log_file().string() + "\"\n"), std::string::npos);
    EXPECT_NE(text.find("[Shell] 执行命令: wsl --list --quiet 2>&1"), std::string::npos);
    EXPECT_EQ(text.find("[Shell] 输出"), std::string::npos);  // debug lines are off by default
}

TEST(LogStartup, NoProfileFolderLogsUnderWorkingFolder) {
    orvane_test::Testbed tb("fresh");
    const auto work = tb.profile() / "work";
    std::filesystem::create_directories(work);
    tb.bash("cd " + work.string() + " && env -u HOME " + (orvane_test::bin_dir() / "orvane-invoke").string() +
            " nope >/dev/null 2>&1");
    EXPECT_TRUE(std::filesystem::exists(work / ".orvane-manager/logs/app.log"));
}

TEST(PanicRecord, DescriptionAndRecordTemplates) {
    EXPECT_EQ(panic::describe("src/main.cpp", 10, 5, ""), "panicked at src/main.cpp:10:5");
    EXPECT_EQ(panic::describe("src/main.cpp", 10, 5, "boom"), "panicked at src/main.cpp:10:5:\nboom");
    EXPECT_EQ(panic::format_record("T", "panicked at a:1:2", "<disabled>"),
              "[T] PANIC: panicked at a:1:2\nBacktrace: <disabled>\n");
}

TEST(PanicRecord, WrittenToLogFileOnPanic) {
    orvane_test::Testbed tb("fresh");
    const auto file = tb.profile() / "panic.log";
    static std::filesystem::path target;
    target = file;
    ::unsetenv(panic::kBacktraceVariable);
    EXPECT_EXIT(
        {
            panic::install_hook([] { return target; });
            panic::panic("kaputt");
        },
        testing::ExitedWithCode(101), "PANIC: panicked at .*log_test.cpp");
    const auto text = orvane_test::read_file(file);
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(\] PANIC: panicked at .*log_test\.cpp:\d+:\d+:\nkaputt\nBacktrace: <disabled>\n)")))
        << text;
}

TEST(PanicRecord, UncaughtExceptionIsRecorded) {
    orvane_test::Testbed tb("fresh");
    static std::filesystem::path target;
    target = tb.profile() / "panic.log";
    EXPECT_EXIT(
        {
            panic::install_hook([] { return target; });
            std::thread([] { throw std::runtime_error("worker failed"); }).join();
        },
        testing::ExitedWithCode(101), "worker failed");
    EXPECT_NE(orvane_test::read_file(target).find("PANIC: panicked at <unknown>:\nworker failed\nBacktrace: "),
              std::string::npos);
}
