// The WSL context: decoding wsl.exe's output, the list, the home, and the probes.
#include <gtest/gtest.h>

#include "support/own_process.hpp"
#include "support/testbed.hpp"
#include "utils/wsl.hpp"

using namespace orvane_manager::utils::wsl;

namespace {
std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
}  // namespace

TEST(WslDecode, Utf16AndPlainText) {
    EXPECT_EQ(decode_wsl_output(std::string("\x41\x00\x42\x00\x43", 5)), "ABC");
    EXPECT_EQ(decode_wsl_output("AB"), "AB");
    EXPECT_EQ(decode_wsl_output(utf16le("  Ubuntu\r\n")), "Ubuntu");
    EXPECT_EQ(decode_wsl_output(std::string("\xE9\x00", 2)), "\xC3\xA9");  // é below U+0100
    EXPECT_EQ(decode_wsl_output(""), "");
}

TEST(WslDecode, DistributionListDropsHeadersAndBlankLines) {
    const std::string text = "Ubuntu\r\nDebian\r\n";
    EXPECT_EQ(parse_distro_list(decode_wsl_output(utf16le(text))), (std::vector<std::string>{"Ubuntu", "Debian"}));
    EXPECT_EQ(parse_distro_list(decode_wsl_output(text)), (std::vector<std::string>{"Ubuntu", "Debian"}));
    EXPECT_EQ(
        parse_distro_list("Windows Subsystem for Linux Distributions:\n\n  Ubuntu-22.04 \n适用于 Linux 的 Windows "
                          "子系统分发版:\n"),
        std::vector<std::string>{"Ubuntu-22.04"});
}

TEST(WslProbes, PureReaders) {
    EXPECT_EQ(parse_python_version("Python 3.12.3\n"), "3.12.3");
    EXPECT_EQ(parse_python_version("\n"), std::nullopt);
    EXPECT_TRUE(status_says_installed("Default Version: 2"));
    EXPECT_FALSE(status_says_installed("WSL 2 is not installed."));
    EXPECT_FALSE(status_says_installed("x 适用于 Linux 的 Windows 子系统没有已安装的分发版。"));
}

TEST(WslContext, DistributionsThroughTheDispatcher) {
    orvane_test::Testbed tb("fresh");
    tb.bash("mkdir -p \"$ORVANE_TESTBED/distros/Debian/home\" && echo Debian >> \"$ORVANE_TESTBED/distros.txt\"");
    EXPECT_EQ(tb.invoke("get_wsl_distributions").value,
              orvane_test::Invocation{}.value.parse(R"(["Ubuntu","Debian"])"));
    tb.switch_scenario("no-distro");
    EXPECT_EQ(tb.invoke("get_wsl_distributions").value.dump(), "[]");
    tb.switch_scenario("no-wsl");
    EXPECT_EQ(tb.invoke("get_wsl_distributions").value.dump(), "[]");
    EXPECT_EQ(tb.invoke("check_wsl_installed").value, false);
}

TEST(WslContext, InstalledWithOrWithoutADistribution) {
    // wsl.exe writes its status in UTF-16LE, so the notice of no distribution is not matched.
    orvane_test::Testbed tb("fresh");
    EXPECT_EQ(tb.invoke("check_wsl_installed").value, true);
    tb.switch_scenario("no-distro");
    EXPECT_EQ(tb.invoke("check_wsl_installed").value, true);
}

TEST(WslContext, ReadAgainUntilADistributionAnswersThenKept) {
    // The context is process-wide: this test's calls must be its first.
    if (!orvane_test::in_own_process()) return;
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    const auto list = [&](const char* names) {
        tb.bash(std::string("printf '") + names + "' > \"$ORVANE_TESTBED/distros.txt\"");
    };

    // Before the distribution's first start WSL lists none and "echo $HOME" has nowhere to run.
    list("");
    EXPECT_EQ(distro_list(), std::vector<std::string>{});
    EXPECT_EQ(current_distro(), std::nullopt);
    EXPECT_EQ(agent_home(), "/root/.orvane");

    // Once it is listed, the next use finds it and its user's home.
    list("Ubuntu\\n");
    const auto home = tb.distro_home().string() + "/.orvane";
    EXPECT_EQ(current_distro(), "Ubuntu");
    EXPECT_EQ(agent_home(), home);

    // From then on both are kept: neither a changed list nor a moved home is seen.
    list("Debian\\nUbuntu\\n");
    std::filesystem::rename(tb.distro_home(), tb.distro_home().string() + ".moved");
    EXPECT_EQ(distro_list(), std::vector<std::string>{"Ubuntu"});
    EXPECT_EQ(agent_home(), home);
}

TEST(ProcessProbes, AgentAndVersion) {
    orvane_test::Testbed tb("fresh");
    EXPECT_EQ(tb.invoke("check_orvane_installed").value, false);
    EXPECT_TRUE(tb.invoke("get_orvane_version").value.is_null());
    orvane_test::write_file(tb.distro_home() / ".orvane/orvane-agent/.venv/bin/orvane", "#!/bin/sh\n");
    orvane_test::write_file(tb.state() / "distros/Ubuntu/bin/orvane", "#!/bin/sh\necho ' v1.4.2 '\n");
    tb.bash("chmod +x \"$ORVANE_TESTBED/distros/Ubuntu/bin/orvane\"");
    EXPECT_EQ(tb.invoke("check_orvane_installed").value, true);
    EXPECT_EQ(tb.invoke("get_orvane_version").value, "v1.4.2");
}

TEST(ProcessProbes, PythonVersionFromTheDistribution) {
    orvane_test::Testbed tb("fresh");
    tb.activate_in_process();
    orvane_test::write_file(tb.state() / "distros/Ubuntu/bin/python3", "#!/bin/sh\necho 'Python 3.12.3'\n");
    tb.bash("chmod +x \"$ORVANE_TESTBED/distros/Ubuntu/bin/python3\"");
    EXPECT_EQ(python_version(std::string("Ubuntu")), "3.12.3");
}
