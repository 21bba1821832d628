#pragma once
// The JSON document inside an answer that carries it as text (the skills listings).
#include <gtest/gtest.h>

#include "support/testbed.hpp"

namespace skills_test {

inline orvane_manager::Json answer_document(const orvane_test::Invocation& r) {
    EXPECT_TRUE(orvane_test::answered(r));
    EXPECT_TRUE(r.value.is_string()) << r.raw;
    return r.ok && r.value.is_string() ? orvane_manager::Json::parse(r.value.get<std::string>())
                                       : orvane_manager::Json();
}

}  // namespace skills_test
