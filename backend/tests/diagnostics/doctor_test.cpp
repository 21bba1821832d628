// run_doctor and get_system_info against the testbed.
#include <gtest/gtest.h>

#include "diagnostics/fixtures.hpp"
#include "platform/platform.hpp"
#include "service/fixtures.hpp"

using namespace diagnostics_test;

namespace {

// One verdict as run_doctor answers it.
Json check(const char* name, const char* status, const std::string& message) {
    return {{"name", name}, {"status", status}, {"message", message}};
}

// "status message" of each verdict, in order.
std::vector<std::string> verdicts(const Invocation& r) {
    // Flattens each verdict to "status message" so a whole run compares as one short list. Every
    // entry needs string "status" and "message" fields.
    std::vector<std::string> out;
    for (const auto& c : r.value) out.push_back(c["status"].get<std::string>() + " " + c["message"].get<std::string>());
    return out;
}

}  // namespace

// Without WSL all five checks still answer, each with an error or a warning, and none stops the
// run.
TEST(Doctor, WithoutWslEveryCheckStillAnswers) {
    Agent agent("no-wsl");
    const auto r = agent.call("run_doctor");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(
        r.value,
        Json::array({check("WSL", "error", "WSL 未安装，请先安装 WSL2"), check("Python", "warning", "Python 未安装"),
                     check("Orvane", "error", "Orvane 未安装"), check("配置文件", "warning", "config.yaml 不存在"),
                     check("API Key", "warning", "未配置 API Key")}));
    EXPECT_NE(agent.log().find("[诊断] 运行诊断检查"), std::string::npos);
}

TEST(Doctor, InstalledAgentAndItsFiles) {
    Agent agent;
    const auto python = agent.tb.bash("wsl -d Ubuntu -- python3 --version");
    // Drops the 7-character "Python " prefix and the line feed. For example "Python 3.12.1\n"
    // gives "3.12.1".
    const auto version = "Python 版本: " + python.substr(7, python.find('\n') - 7);
    // Installed in its environment but not on the search path: the version run finds nothing.
    EXPECT_EQ(verdicts(agent.call("run_doctor")),
              (std::vector<std::string>{"ok WSL 已安装", "ok " + version, "ok Orvane 未安装", "ok config.yaml 存在",
                                        "ok 已配置 API Key"}));

    // Linking the environment's executable onto the distribution's search path lets the version
    // run print its version.
    std::filesystem::create_symlink(agent.tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane",
                                    agent.tb.state() / "distros/Ubuntu/bin/orvane");
    std::filesystem::remove(agent.tb.distro_home() / ".orvane/config.yaml");
    // Neither ANTHROPIC_API_KEY nor OPENROUTER_KEY counts as the key the check looks for.
    agent.put_env("ANTHROPIC_API_KEY=sk-ant\nOPENROUTER_KEY=x\n");
    EXPECT_EQ(verdicts(agent.call("run_doctor")),
              (std::vector<std::string>{"ok WSL 已安装", "ok " + version, "ok Orvane 版本: Orvane Agent v0.4.2",
                                        "warning config.yaml 不存在", "warning 未配置 API Key"}));

    agent.put_env("# OPENROUTER_API_KEY=later\n");
    // The fifth check finds OPENROUTER_API_KEY anywhere in the file, even inside a comment.
    EXPECT_EQ(agent.call("run_doctor").value[4], check("API Key", "ok", "已配置 API Key")) << "a comment counts";

    // On the search path only: the executable inside the environment decides the status.
    std::filesystem::remove(agent.tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane");
    // An orvane on the search path still prints its version, but without the environment's
    // executable the status is error.
    service_test::distro_tool(agent.tb, "orvane", "echo 'Orvane Agent v9'");
    std::filesystem::remove(agent.env_path());
    const auto log_before = agent.log().size();
    EXPECT_EQ(verdicts(agent.call("run_doctor")),
              (std::vector<std::string>{"ok WSL 已安装", "ok " + version, "error Orvane 版本: Orvane Agent v9",
                                        "warning config.yaml 不存在", "warning 未配置 API Key"}));
    // With the .env file removed, the API key check logs no search for the key.
    EXPECT_EQ(agent.log().find("OPENROUTER_API_KEY", log_before), std::string::npos) << "no key search without a file";
}

TEST(SystemInfo, FactsOfTheMachine) {
    Agent agent("no-wsl");
    const auto r = agent.call("get_system_info");
    ASSERT_TRUE(answered(r));
    const auto hostname = agent.tb.bash("hostname");
    // In the no-WSL testbed the OS and architecture answer fixed values. The hostname is the first
    // line the hostname command prints. cpu_cores equals processor_count(), and memory_gb is null.
    EXPECT_EQ(r.value, Json({{"os", "windows"},
                             {"arch", "x86_64"},
                             {"hostname", hostname.substr(0, hostname.find('\n'))},
                             {"cpu_cores", orvane_manager::platform::processor_count()},
                             {"memory_gb", nullptr}}));
    // The raw reply must list the keys in this order, not just hold them.
    EXPECT_TRUE(r.raw.find(R"({"ok":{"os":"windows","arch":"x86_64","hostname":)") != std::string::npos)
        << "keys in declaration order: " << r.raw;
    EXPECT_NE(agent.log().find("[诊断] 获取系统信息"), std::string::npos);

    service_test::executable_script(agent.tb.state() / "bin/hostname", "echo 'hostname: no' >&2; exit 1");
    // If the hostname command fails, the hostname is null. If it prints only whitespace, the
    // hostname trims to an empty text.
    EXPECT_EQ(agent.call("get_system_info").value["hostname"], nullptr);
    service_test::executable_script(agent.tb.state() / "bin/hostname", "printf '  \\r\\n'");
    EXPECT_EQ(agent.call("get_system_info").value["hostname"], "");
}
