// The first-configuration script in real bash, on an agent home whose path holds the
// characters that would break hand-built quoting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "commands/installer/scripts.hpp"
#include "commands/installer/templates.hpp"
#include "platform/platform.hpp"
#include "support/testbed.hpp"

namespace installer = orvane_manager::commands::installer;
namespace fs = std::filesystem;
using orvane_test::read_file;
using orvane_test::write_file;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvane-init-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

int run_bash(const std::string& script) {
    auto child = orvane_manager::platform::run_child("bash", {"-c", script});
    return child ? child->exit_code : -1;
}

}  // namespace

TEST(InitConfigScript, QuotesTheAgentHomeAndKeepsExistingFiles) {
    TempFolder tmp;
    const auto home = tmp.path / "it's \"a\" $(touch pwned) `x` home/.orvane";
    ASSERT_EQ(run_bash(installer::init_config_script(home.string())), 0);
    EXPECT_FALSE(fs::exists(tmp.path / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(read_file(home / "config.yaml"), installer::kConfigTemplate);
    EXPECT_EQ(read_file(home / ".env"), installer::kEnvTemplate);
    for (const char* folder : {"logs", "memories", "skills", "sessions", "cron"})
        EXPECT_TRUE(fs::is_directory(home / folder)) << folder;
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 7) << "no temporary file left";

    write_file(home / ".env", "OPENAI_API_KEY=sk-own\n");
    fs::remove(home / "config.yaml");
    ASSERT_EQ(run_bash(installer::init_config_script(home.string())), 0);
    EXPECT_EQ(read_file(home / ".env"), "OPENAI_API_KEY=sk-own\n");
    EXPECT_EQ(read_file(home / "config.yaml"), installer::kConfigTemplate);
}

TEST(Templates, LineCounts) {
    // Each line ends with a line break; the configuration has 36 lines, the environment 15.
    EXPECT_EQ(std::count(installer::kConfigTemplate.begin(), installer::kConfigTemplate.end(), '\n'), 36);
    EXPECT_EQ(std::count(installer::kEnvTemplate.begin(), installer::kEnvTemplate.end(), '\n'), 15);
}
