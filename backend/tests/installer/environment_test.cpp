// check_environment through the dispatcher against the testbed's scenarios.
#include <gtest/gtest.h>

#include "installer/fixtures.hpp"

using orvane_manager::Json;
using orvane_test::Testbed;
using orvane_test::write_file;
using namespace installer_test;

TEST(CheckEnvironment, WithoutADistributionNothingRunsInWsl) {
    // Without WSL every probe is negative; WSL without a distribution is installed, and
    // nothing can run inside it.
    auto expected = Json::parse(R"({"wsl_installed":false,"wsl_distro":null,"python_installed":false,
        "python_version":null,"orvane_installed":false,"orvane_version":null,"openai_sdk_version":null,
        "config_dir_exists":false,"model_configured":false,"api_key_configured":false,"ai_configured":false,
        "ready":false,"os":"windows"})");
    for (const char* scenario : {"no-wsl", "no-distro"}) {
        const bool wsl = std::string_view(scenario) == "no-distro";
        expected["wsl_installed"] = wsl;
        Testbed tb(scenario);
        const auto r = tb.invoke("check_environment");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value, expected) << scenario;
        EXPECT_FALSE(ran_in_wsl(tb)) << scenario;
        EXPECT_TRUE(logged(tb, wsl ? "[环境] WSL 已安装: true" : "[环境] WSL 已安装: false")) << scenario;
        EXPECT_TRUE(logged(tb, "[环境] WSL 发行版: None")) << scenario;
    }
}

TEST(CheckEnvironment, DistributionWithoutTheAgent) {
    Testbed tb("fresh");
    const auto r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(answer_keys(r),
              (std::vector<std::string>{"wsl_installed", "wsl_distro", "python_installed", "python_version",
                                        "orvane_installed", "orvane_version", "openai_sdk_version", "config_dir_exists",
                                        "model_configured", "api_key_configured", "ai_configured", "ready", "os"}));
    EXPECT_EQ(r.value["wsl_installed"], true);
    EXPECT_EQ(r.value["wsl_distro"], "Ubuntu");
    EXPECT_EQ(r.value["python_installed"], true);
    EXPECT_TRUE(r.value["python_version"].is_string());
    EXPECT_EQ(r.value["orvane_installed"], false);
    EXPECT_EQ(r.value["orvane_version"], nullptr);
    EXPECT_EQ(r.value["openai_sdk_version"], nullptr);
    EXPECT_EQ(r.value["config_dir_exists"], false);
    EXPECT_EQ(r.value["ready"], false);
    EXPECT_TRUE(logged(tb, "[环境] WSL 发行版: Some(\"Ubuntu\")"));
}

TEST(CheckEnvironment, InstalledAgentWithTheTemplateFiles) {
    Testbed tb("installed");
    const auto r = tb.invoke("check_environment");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value["orvane_installed"], true);
    EXPECT_EQ(r.value["orvane_version"], "v0.4.2");
    EXPECT_TRUE(r.value["openai_sdk_version"].is_string()) << r.value.dump();
    EXPECT_EQ(r.value["config_dir_exists"], true);
    EXPECT_EQ(r.value["model_configured"], true);
    EXPECT_EQ(r.value["api_key_configured"], false) << "the placeholder is no key";
    EXPECT_EQ(r.value["ai_configured"], false);
    EXPECT_EQ(r.value["ready"], true);
}

TEST(CheckEnvironment, ModelAndKeyFromTheFiles) {
    Testbed tb("installed");
    tb.env["ORVANE_LOG"] = "debug";
    const auto home = tb.distro_home() / ".orvane";
    const struct {
        const char* config;
        const char* env;
        bool model, key;
    } cases[] = {
        {"model:\n  default: \"\"\n  provider: x\n", "OPENROUTER_API_KEY=sk-or-quiet-7731\n", false, true},
        {"model:\n  default:\n", "OPENROUTER_API_KEY=\n", true, false},
        {"model:\n  default: null\n", "# OPENROUTER_API_KEY=sk-or-quiet-7731\n# OPENAI_API_KEY=sk-2\n", true, false},
        {"tts:\n  default: edge\nmodel:\n  default: \"\"\n",
         "OPENAI_API_KEY=your_key_here\nANTHROPIC_API_KEY=sk-ant-quiet-7731\n", true, true},
        {"model: {}\n", "", false, false},
    };
    for (const auto& c : cases) {
        write_file(home / "config.yaml", c.config);
        write_file(home / ".env", c.env);
        const auto r = tb.invoke("check_environment");
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(r.value["model_configured"], c.model) << c.config;
        EXPECT_EQ(r.value["api_key_configured"], c.key) << c.env;
        EXPECT_EQ(r.value["ai_configured"], c.model && c.key) << c.config << c.env;
        EXPECT_EQ(r.value["ready"], true);
    }
    EXPECT_FALSE(logged(tb, "quiet-7731")) << "a key line reached the log";
}
