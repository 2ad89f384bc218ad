/*
 * Gives readEditNumber texts as they might stand in an edit field and checks both its answer and
 * the number it stores.
 */
#include "platform/dialog_fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace q4 {
namespace {

TEST(ReadEditNumber, WholeNumbersWithBlanksAndSignAreReadTheRestRefused) {
  struct Case {
    std::string text;
    std::optional<int> value;
  } cases[] = {
      {"12", 12},          {"  -7 ", -7},       {"+3", 3},          {"0005", 5},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt}, {"", std::nullopt},  {"   ", std::nullopt},
      {"-", std::nullopt}, {"1 2", std::nullopt}, {"1a", std::nullopt}, {"\t1", std::nullopt},
  };
  for (const Case& c : cases) {
    // A refused text must leave the caller's number alone: 2147483648 is one above INT_MAX, so
    // value is still 4711 afterwards.
    int value = 4711;
    EXPECT_EQ(readEditNumber(c.text, value), c.value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value.value_or(4711)) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace q4
