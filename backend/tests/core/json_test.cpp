// The JSON helpers with texts from outside files that are not UTF-8 (a config.yaml entry in
// Latin-1 once ended get_config with an uncaught exception).
#include <gtest/gtest.h>

#include "core/json.hpp"

using namespace orvane_manager;

TEST(JsonHelpers, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const Json value = {{"enabled", {"\xe8rowser", "web"}}, {"b", "ok \xff\xfe"}};
    const OrderedJson ordered = to_ordered(value);
    EXPECT_EQ(ordered["enabled"][0], "\xef\xbf\xbdrowser");
    EXPECT_EQ(ordered["enabled"][1], "web");
    EXPECT_EQ(ordered["b"], "ok \xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(dump_json(ordered), R"({"b":"ok ��","enabled":["�rowser","web"]})");
}

TEST(JsonHelpers, AnAbsentOptionalIsWrittenAsNullAndNullReadsBackAsAbsent) {
    OrderedJson record = OrderedJson::object();
    record["text"] = std::optional<std::string>("v");
    record["none"] = std::optional<std::string>();
    record["count"] = std::optional<std::uint32_t>(7);
    EXPECT_EQ(dump_json(record), R"({"text":"v","none":null,"count":7})");
    EXPECT_EQ(record["none"].get<std::optional<std::string>>(), std::nullopt);
    EXPECT_EQ(record["text"].get<std::optional<std::string>>(), "v");
    EXPECT_EQ(Json::parse("[null,3]").get<std::vector<std::optional<int>>>(),
              (std::vector<std::optional<int>>{std::nullopt, 3}));
}
