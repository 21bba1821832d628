// The wizard's road through one run of the back end: a distribution installed while the
// program runs is listed only after the user's first start, and the next check finds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/installer/installer.hpp"
#include "installer/fixtures.hpp"
#include "support/own_process.hpp"

using orvane_test::Testbed;
using namespace installer_test;
namespace installer = orvane_manager::commands::installer;

TEST(CheckEnvironmentInOneRun, FindsTheDistributionAfterItsFirstStart) {
    // The WSL context is process-wide: this test's calls must be the process's first.
    if (!orvane_test::in_own_process()) return;
    Testbed tb("no-distro");
    tb.activate_in_process();
    ASSERT_TRUE(installer::install_ubuntu_distro().success);

    // The wizard's check after the install: not listed before its first start.
    auto status = installer::check_environment();
    EXPECT_TRUE(status.wsl_installed);
    EXPECT_EQ(status.wsl_distro, std::nullopt);

    // The user starts it with "wsl", then clicks 重新检查: the same back end now finds it and
    // its Python, so the wizard shows the agent's row ready to install.
    first_start(tb);
    std::filesystem::create_directories(tb.distro_home() / ".orvane");
    status = installer::check_environment();
    EXPECT_EQ(status.wsl_distro, "Ubuntu");
    EXPECT_TRUE(status.python_installed);
    EXPECT_FALSE(status.orvane_installed);
    EXPECT_TRUE(status.config_dir_exists) << "the agent home is the distribution user's";
}
