// The application log's file append: a folder name outside ASCII, as a Windows user's profile
// folder may have, and records of several threads at once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/log.hpp"
#include "../support/concurrent_appends.hpp"
#include "support.hpp"

namespace {

TEST(WindowsLogFile, AppendsUnderAFolderWithNonAsciiName) {
    orvane_windows_test::TempFolder folder;
    const auto dir = folder.path() / L"\u7528\u6237 \u00e9";
    std::filesystem::create_directories(dir);
    const auto file = dir / "app.log";
    orvane_manager::log::append_to_file(file, "one\n");
    orvane_manager::log::append_to_file(file, "two\n");
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "one\ntwo\n");
}

TEST(WindowsLogFile, ThreadsAppendingLongRecordsAtOnceKeepEveryRecordWhole) {
    orvane_windows_test::TempFolder folder;
    orvane_concurrent_appends::expect_whole_lines(folder.path() / "app.log");
}

}  // namespace
