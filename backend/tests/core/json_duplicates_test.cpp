// Repeated object keys of a JSON text: where they are, and which value the text keeps.
#include <gtest/gtest.h>

#include <array>

#include "core/json_duplicates.hpp"

using namespace orvane_manager;
using core::parse_json_noting_duplicates;

TEST(JsonDuplicates, RepeatedKeysAreFoundWhereTheyStand) {
    const auto parsed = parse_json_noting_duplicates(
        R"({"a":1,"a":2,"list":[{"x":1},{"x":1,"x":3,"y":[{"z":0,"z":9}]}],"a/b~c":{"k":1,"k":2},"n":{"m":{}}})");
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& v = parsed->value;
    EXPECT_EQ(v["a"], 2) << "the later value, as the library's own reader keeps";
    EXPECT_EQ(v["list"][1]["x"], 3);
    EXPECT_EQ(v["list"][1]["y"][0]["z"], 9);
    const auto& d = parsed->duplicates;
    constexpr std::array<std::string_view, 3> names = {"x", "y", "a"};
    EXPECT_EQ(d.first_among(names), "a");
    EXPECT_EQ(d.member("list").element(0).first_among(names), std::nullopt);
    EXPECT_EQ(d.member("list").element(1).first_among(names), "x");
    EXPECT_EQ(d.member("list").element(1).member("y").element(0).first_among(std::array<std::string_view, 1>{"z"}),
              "z");
    EXPECT_EQ(d.member("a/b~c").first_among(std::array<std::string_view, 1>{"k"}), "k");
    EXPECT_EQ(d.member("a").first_among(names), std::nullopt);
    EXPECT_EQ(d.member("n").member("m").first_among(names), std::nullopt);
    EXPECT_EQ(v, Json::parse(R"({"a":2,"list":[{"x":1},{"x":3,"y":[{"z":9}]}],"a/b~c":{"k":2},"n":{"m":{}}})"));
}

TEST(JsonDuplicates, TextsThatAreNotJsonAreRefused) {
    for (const char* text : {"", "{", "{\"a\":1,}", "[1] 2", "\"\xff\""})
        EXPECT_FALSE(parse_json_noting_duplicates(text)) << text;
    const auto scalars = parse_json_noting_duplicates(R"([1, -2, 1.5, 18446744073709551615, "s", true, null])");
    ASSERT_TRUE(scalars);
    EXPECT_EQ(scalars->value, Json::parse(R"([1, -2, 1.5, 18446744073709551615, "s", true, null])"));
}
