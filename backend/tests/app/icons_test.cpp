// The committed packaging icons are what our own drawing step makes of the badge.
#include <gtest/gtest.h>

#include "support/testbed.hpp"
#include "utils/quote.hpp"

namespace {

using orvane_manager::utils::quote::bash_word;

TEST(Icons, CommittedFilesAreTheDrawnBadge) {
    // A fresh testbed gives the drawn icons a state directory of their own.
    orvane_test::Testbed tb("fresh");
    const auto out = tb.state() / "icons";
    int code = -1;
    // bash_word quotes both paths as single words for bash; the tool's exit status lands in code.
    tb.bash(bash_word((orvane_test::bin_dir() / "orvane-draw-icons").string()) + " " + bash_word(out.string()), &code);
    ASSERT_EQ(code, 0);
    const auto committed = orvane_test::source_dir() / "backend/icons";
    // Each drawn file must equal the committed one byte for byte; the message names the command
    // that redraws them.
    for (const char* name : {"32x32.png", "128x128.png", "128x128@2x.png", "icon.icns", "icon.ico"}) {
        const auto drawn = orvane_test::read_file(out / name);
        EXPECT_FALSE(drawn.empty()) << name;
        EXPECT_EQ(drawn, orvane_test::read_file(committed / name))
            << name << " differs: run orvane-draw-icons backend/icons";
    }
    // Checks the PNG signature, the icns tag and the ICO header's first four bytes of the
    // committed files.
    EXPECT_TRUE(orvane_test::read_file(committed / "32x32.png").starts_with("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(orvane_test::read_file(committed / "icon.icns").starts_with("icns"));
    EXPECT_TRUE(orvane_test::read_file(committed / "icon.ico").starts_with(std::string("\0\0\1\0", 4)));
}

}  // namespace
