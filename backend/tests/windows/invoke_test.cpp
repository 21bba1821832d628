// orvane-invoke.exe: IPC calls through the real dispatcher in a Windows process, and the
// application log in the Windows user's profile folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/json.hpp"
#include "platform/platform.hpp"
#include "support.hpp"
#include "utils/text.hpp"

namespace {

using orvane_manager::Json;
namespace platform = orvane_manager::platform;
using orvane_windows_test::environment;

struct Answer {
    int exit_code = 0;
    Json line;
};

Answer invoke(const std::string& command, const std::string& args = "{}") {
    auto child = platform::run_child("orvane-invoke", {command, args});
    if (!child) throw std::runtime_error(child.error());
    Answer a{child->exit_code, Json::parse(orvane_manager::utils::text::trim(child->out), nullptr, false)};
    if (a.line.is_discarded()) throw std::runtime_error("orvane-invoke printed: " + child->out);
    return a;
}

std::filesystem::path log_file() { return platform::profile_folder().value() / ".orvane-manager" / "logs" / "app.log"; }

std::string read_from(const std::filesystem::path& file, std::uintmax_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowsInvoke, DistributionsAnsweredAndLoggedUnderTheProfile) {
    std::error_code ec;
    const auto before = std::filesystem::exists(log_file()) ? std::filesystem::file_size(log_file(), ec) : 0;
    auto a = invoke("get_wsl_distributions");
    EXPECT_EQ(a.exit_code, 0);
    EXPECT_EQ(a.line.dump(), R"({"ok":["Ubuntu","Debian"]})");

    const auto written = read_from(log_file(), before);
    EXPECT_NE(written.find("INFO - 🧠 Orvane Manager 启动\n"), std::string::npos) << written;
    EXPECT_NE(written.find("INFO - [进程] 获取 WSL 发行版列表\n"), std::string::npos) << written;
    // The path line shows the Windows path in its debug form, backslashes doubled.
    EXPECT_NE(written.find("\\\\.orvane-manager\\\\logs\\\\app.log\""), std::string::npos) << written;
}

TEST(WindowsInvoke, SystemInfoCountsProcessorsAsWindowsReportsThem) {
    auto a = invoke("get_system_info");
    ASSERT_EQ(a.exit_code, 0) << a.line.dump();
    const Json& info = a.line["ok"];
    EXPECT_EQ(info["os"], "windows");
    EXPECT_EQ(info["arch"], "x86_64");
    EXPECT_EQ(std::to_string(info["cpu_cores"].get<unsigned>()), environment(L"NUMBER_OF_PROCESSORS"));
    auto hostname = platform::run_child("hostname", {});
    ASSERT_TRUE(hostname);
    EXPECT_EQ(info["hostname"], std::string(orvane_manager::utils::text::trim(hostname->out)));
    EXPECT_TRUE(info["memory_gb"].is_null());
}

// Arguments nested beyond the limit are refused as they are read: copying them recursed once
// per level and ran out of the main thread's stack. A command line holds about 16,000 levels.
TEST(WindowsInvoke, ArgumentsNestedBeyondTheLimitAreRefusedOnTheMainThread) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    auto refused =
        platform::run_child("orvane-invoke", {"configure_skill", R"({"name":"pdf","config":)" + nested(15'000) + "}"});
    ASSERT_TRUE(refused) << refused.error();
    EXPECT_EQ(refused->exit_code, 2) << refused->err;
    EXPECT_NE(refused->err.find("recursion limit exceeded: more than 128 nested arrays and objects"), std::string::npos)
        << refused->err;

    // The deepest settings a call may hold are taken, written out and run.
    auto a = invoke("configure_skill", R"({"name":"pdf","config":)" + nested(orvane_manager::kMaxNesting - 1) + "}");
    EXPECT_EQ(a.exit_code, 0) << a.line.dump();
    EXPECT_EQ(a.line.dump(), R"({"ok":"配置已保存"})");
}

}  // namespace
