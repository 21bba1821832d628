// The build step that brings the page build up to date before it is embedded: it needs node
// only when dist/ is missing or stale, and says what to do when it cannot build the page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/platform.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"

namespace {

namespace fs = std::filesystem;
using orvane_manager::utils::quote::bash_word;
using orvane_test::read_file;
using orvane_test::write_file;

struct PageBuild : testing::Test {
    PageBuild() : repo(tb.state() / "repo") {
        // "npm run build" of this stand-in page writes a marker beside its output.
        write_file(
            repo / "package.json",
            R"({"name":"p","version":"0.0.0","scripts":{"build":"mkdir -p dist && echo built > dist/index.html && touch built"}})");
        write_file(repo / "web/main.tsx", "export {};\n");
    }

    // Runs the step; answers its exit code, its output in `output`.
    int run() { return run_for(repo / "dist"); }
    int run_for(const fs::path& dist) {
        int code = -1;
        output = tb.bash("cmake -DREPO=" + bash_word(repo.string()) + " -DDIST=" + bash_word(dist.string()) + " -P " +
                             bash_word((orvane_test::source_dir() / "backend/cmake/page_build.cmake").string()),
                         &code);
        return code;
    }

    void age(const fs::path& file, int seconds) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }

    orvane_test::Testbed tb{"fresh"};
    fs::path repo;
    std::string output;
};

TEST_F(PageBuild, MissingPageWithoutToolchainStopsWithWhatToDo) {
    EXPECT_NE(run(), 0);
    EXPECT_NE(output.find("is missing"), std::string::npos) << output;
    EXPECT_NE(output.find("scripts/install-deps.sh"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(repo / "built"));
}

TEST_F(PageBuild, ExistingPageIsUsedAsItIsWithoutToolchain) {
    write_file(repo / "dist/index.html", "old\n");
    age(repo / "dist/index.html", 3600);  // older than the sources, but nothing can rebuild it
    EXPECT_EQ(run(), 0) << output;
    EXPECT_EQ(read_file(repo / "dist/index.html"), "old\n");
}

TEST_F(PageBuild, ToolchainBuildsMissingOrStalePagesOnly) {
    if (!orvane_manager::platform::find_program("npm")) GTEST_SKIP() << "npm is not installed";
    fs::create_directories(repo / "node_modules");
    EXPECT_EQ(run(), 0) << output;  // missing
    EXPECT_TRUE(fs::exists(repo / "built"));

    fs::remove(repo / "built");
    EXPECT_EQ(run(), 0) << output;  // up to date
    EXPECT_FALSE(fs::exists(repo / "built"));

    age(repo / "dist/index.html", 3600);  // a source is newer now
    EXPECT_EQ(run(), 0) << output;
    EXPECT_TRUE(fs::exists(repo / "built"));
    EXPECT_EQ(read_file(repo / "dist/index.html"), "built\n");
}

TEST_F(PageBuild, PageBuildElsewhereIsTakenAsItIs) {
    if (!orvane_manager::platform::find_program("npm")) GTEST_SKIP() << "npm is not installed";
    fs::create_directories(repo / "node_modules");
    const auto elsewhere = tb.state() / "prebuilt";
    write_file(elsewhere / "index.html", "prebuilt\n");
    age(elsewhere / "index.html", 3600);
    EXPECT_EQ(run_for(elsewhere), 0) << output;
    EXPECT_FALSE(fs::exists(repo / "built"));  // npm would have built the repository's dist/
    EXPECT_NE(run_for(tb.state() / "missing"), 0);
    EXPECT_NE(output.find("is missing"), std::string::npos) << output;
}

TEST_F(PageBuild, FailingPageBuildFailsTheStep) {
    if (!orvane_manager::platform::find_program("npm")) GTEST_SKIP() << "npm is not installed";
    fs::create_directories(repo / "node_modules");
    write_file(repo / "package.json", R"({"name":"p","version":"0.0.0","scripts":{"build":"exit 3"}})");
    EXPECT_NE(run(), 0);
    EXPECT_NE(output.find("The page build failed"), std::string::npos) << output;
}

}  // namespace
