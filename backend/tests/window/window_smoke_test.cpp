// The real window under Xvfb on the testbed: it opens at its size in the middle of the
// screen, shows the embedded page, and the page's first command reaches the back end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "commands/register_all.hpp"
#include "platform/platform.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"

namespace {

using orvane_manager::utils::quote::bash_word;

TEST(Window, OpensThePageAndItsFirstCommandReachesTheBackEnd) {
    const auto manager = orvane_test::bin_dir() / "orvane-manager";
    const auto screenshot = orvane_test::bin_dir() / "orvane-screenshot";
    if (!std::filesystem::exists(manager) || !std::filesystem::exists(screenshot))
        GTEST_SKIP() << "the window is not built (ORVANE_BUILD_WINDOW=OFF)";
    if (!orvane_manager::platform::find_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";

    orvane_manager::core::Dispatcher dispatcher;
    orvane_manager::commands::register_all(dispatcher);
    const bool checks_environment = dispatcher.has("check_environment");
    // The page's first call is check_environment; without it the page goes on to the service poll.
    const std::string first_command = checks_environment ? "[环境] 检查系统环境" : "[服务] 获取服务状态";

    orvane_test::Testbed tb("fresh");
    const auto shot = tb.state() / "window.png";
    int code = -1;
    const std::string out = tb.bash(
        "xvfb-run -a -s '-screen 0 1440x900x24' bash -c '\n"
        "  \"$1\" >/dev/null 2>&1 & pid=$!\n"
        "  for i in $(seq 150); do grep -qF \"$3\" \"$4\" 2>/dev/null && break; sleep 0.2; done\n"
        "  \"$2\" \"$5\" 20; code=$?\n"
        "  kill $pid; wait $pid 2>/dev/null\n"
        "  exit $code' _ " +
            bash_word(manager.string()) + " " + bash_word(screenshot.string()) + " " + bash_word(first_command) + " " +
            bash_word(tb.log_file().string()) + " " + bash_word(shot.string()),
        &code);
    EXPECT_EQ(code, 0) << out;

    // A drawn page of 1200 by 800 in the middle of the 1440 by 900 screen.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"((\d+) colours, drawn (\S+))"))) << out;
    EXPECT_GE(std::stoi(m[1]), 16) << out;
    EXPECT_EQ(m[2].str(), "1200x800+120+50") << out;

    const std::string log = orvane_test::read_file(tb.log_file());
    EXPECT_NE(log.find("INFO - 🧠 Orvane Manager 启动"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO - 日志文件: \"" + tb.log_file().string() + "\""), std::string::npos) << log;
    EXPECT_NE(log.find(first_command), std::string::npos) << log;
    if (!checks_environment) GTEST_SKIP() << "check_environment is not registered yet; saw the service poll instead";
}

}  // namespace

namespace {

// Whether the program imports the call that lets a WebDriver server take the window over.
bool imports_automation(const std::filesystem::path& program) {
    orvane_test::Testbed tb("fresh");
    int code = -1;
    const std::string out = tb.bash("nm -D --undefined-only " + bash_word(program.string()) +
                                        " | grep -c webkit_web_context_set_automation_allowed",
                                    &code);
    return code == 0 && std::stoi(out) > 0;
}

}  // namespace

TEST(Window, OnlyTheTestVariantAllowsAutomation) {
    const auto manager = orvane_test::bin_dir() / "orvane-manager";
    const auto variant = orvane_test::bin_dir() / "orvane-manager-automation";
    if (!std::filesystem::exists(manager) || !std::filesystem::exists(variant))
        GTEST_SKIP() << "the window is not built (ORVANE_BUILD_WINDOW=OFF)";
    EXPECT_FALSE(imports_automation(manager));
    EXPECT_TRUE(imports_automation(variant));
}
