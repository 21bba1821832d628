// Overlapping read-modify-write commands on one file, inside one back end, lose nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <vector>

#include "in_process.hpp"

using namespace orvane_test;
using orvane_manager::Json;

TEST(OverlappingSaves, EveryEnvValueSavedAtOnceIsKept) {
    auto& tb = shared_testbed();
    const auto env = tb.distro_home() / ".orvane" / ".env";
    // A long file, so that each in-place replacement takes a while and saves really overlap.
    std::string before;
    for (int i = 0; i < 50000; ++i) before += "# filler line " + std::to_string(i) + "\n";
    constexpr int kKeys = 32;
    for (int i = 0; i < kKeys; ++i) before += "KEY_" + std::to_string(i) + "=old\n";
    write_file(env, before);

    std::vector<std::future<orvane_manager::core::Answer>> saves;
    for (int i = 0; i < kKeys; ++i)  // half replace a line in place, half append one
        saves.push_back(std::async(std::launch::async, [i] {
            return call("save_env_value",
                        {{"key", (i % 2 ? "KEY_" : "NEW_") + std::to_string(i)}, {"value", "v" + std::to_string(i)}});
        }));
    for (auto& s : saves) ASSERT_TRUE(s.get().ok);

    const auto after = read_file(env);
    for (int i = 0; i < kKeys; ++i) {
        const auto line = (i % 2 ? "KEY_" : "NEW_") + std::to_string(i) + "=v" + std::to_string(i) + "\n";
        EXPECT_NE(after.find(line), std::string::npos) << line << after;
    }
}

TEST(OverlappingSaves, EveryProviderSavedAtOnceIsKept) {
    auto& tb = shared_testbed();
    std::filesystem::create_directories(tb.distro_home() / ".orvane");
    constexpr int kProviders = 12;
    std::vector<std::future<orvane_manager::core::Answer>> saves;
    for (int i = 0; i < kProviders; ++i)
        saves.push_back(std::async(std::launch::async, [i] {
            return call("save_provider", {{"providerName", "p" + std::to_string(i)},
                                          {"baseUrl", "u"},
                                          {"apiKey", "k" + std::to_string(i)},
                                          {"apiType", "openai-completions"},
                                          {"models", Json::parse(R"([{"id": "m", "name": "M", "input": []}])")}});
        }));
    for (auto& s : saves) ASSERT_TRUE(s.get().ok);
    const auto store = Json::parse(read_file(tb.distro_home() / ".orvane" / "orvane.json"));
    EXPECT_EQ(store["models"]["providers"].size(), static_cast<std::size_t>(kProviders));
    EXPECT_EQ(store["agents"]["defaults"]["models"].size(), static_cast<std::size_t>(kProviders));
}
