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

namespace {

// `depth` arrays and objects, one inside the other, around `core`.
std::string nested(std::size_t depth, const std::string& core = "1") {
    std::string open, close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += i % 2 ? R"({"k":)" : "[";
        close += i % 2 ? "}" : "]";
    }
    return open + core + std::string(close.rbegin(), close.rend());
}

}  // namespace

// Copying, comparing and writing a value recurse once per level, so the reader refuses a text
// nested deeper than the limit before any value is built; brackets inside texts are no nesting.
TEST(JsonDuplicates, TextsNestedBeyondTheLimitAreRefused) {
    const std::string brackets = R"("[[[{{{")";
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {nested(kMaxNesting), true},
        {nested(kMaxNesting - 1, "[]"), true},
        {nested(kMaxNesting - 1, "{}"), true},
        {nested(kMaxNesting, brackets), true},
        {"[" + nested(kMaxNesting - 1) + "," + nested(kMaxNesting - 1) + "]", true},
        {nested(kMaxNesting + 1), false},
        {nested(kMaxNesting, "[]"), false},
        {nested(kMaxNesting, "{}"), false},
        {nested(1'000'000), false},
        {std::string(1'000'000, '['), false},  // refused as too deep before its end is missing
        {R"({"ignored":)" + nested(20'000) + R"(,"kind":"invoke"})", false},
    };
    for (const auto& c : cases) {
        const auto parsed = core::parse_json_noting_duplicates(c.text);
        const auto plain = core::parse_json(c.text);
        const auto head = c.text.substr(0, 60);
        if (c.read) {
            ASSERT_TRUE(parsed) << head << ": " << parsed.error();
            ASSERT_TRUE(plain) << head << ": " << plain.error();
            EXPECT_EQ(parsed->value, Json::parse(c.text)) << head;
            EXPECT_EQ(*plain, parsed->value) << head;
        } else {
            ASSERT_FALSE(parsed) << head;
            EXPECT_EQ(parsed.error(), "recursion limit exceeded: more than 128 nested arrays and objects") << head;
            ASSERT_FALSE(plain) << head;
            EXPECT_EQ(plain.error(), parsed.error()) << head;
        }
    }
    // Other refusals keep the reader's own message.
    EXPECT_TRUE(core::parse_json("[1,]").error().starts_with("[json.exception.parse_error.101] parse error at line 1"));
}

// The texts read with the library's own parser (the skills mirror's answer, the connection
// test's output) are only looked into, never copied or written whole: its parser and its
// destructor keep their own stacks, so depth alone does not end the process there.
TEST(JsonDuplicates, TheLibrarysParserAndDestructorDoNotRecurse) {
    const auto deep = Json::parse(nested(100'000));
    EXPECT_TRUE(deep.is_array());
}
