// The WSL probes through cmd.exe and the stand-in wsl.exe, whose listings are UTF-16LE.
#include <gtest/gtest.h>

#include "utils/shell.hpp"
#include "utils/wsl.hpp"

namespace {

namespace wsl = orvane_manager::utils::wsl;

TEST(WindowsWsl, DistributionListIsDecodedFromUtf16) {
    auto raw = orvane_manager::utils::shell::run_cmd_command("wsl --list --quiet 2>&1");
    ASSERT_TRUE(raw) << raw.error();
    EXPECT_EQ(*raw, std::string("U\0b\0u\0n\0t\0u\0\r\0\n\0D\0e\0b\0i\0a\0n\0\r\0\n\0", 32));
    EXPECT_EQ(wsl::distro_list(), (std::vector<std::string>{"Ubuntu", "Debian"}));
    EXPECT_EQ(wsl::current_distro(), "Ubuntu");
}

TEST(WindowsWsl, StatusSaysInstalled) { EXPECT_TRUE(wsl::is_wsl_installed()); }

}  // namespace
