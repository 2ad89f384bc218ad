/*
 * Checks how insertName puts a name into a message text at its %s.
 */
#include "platform/text_format.h"

#include <gtest/gtest.h>

namespace q4 {
namespace {

TEST(InsertName, TheFirstPlaceholderTakesTheName) {
  EXPECT_EQ(insertName("Datei %s nicht gefunden!", "/A/B.TQ4"), "Datei /A/B.TQ4 nicht gefunden!");
  EXPECT_EQ(insertName("%s und %s", "X"), "X und %s");
  // Without a %s the name is dropped, not appended.
  EXPECT_EQ(insertName("Ohne Platzhalter", "X"), "Ohne Platzhalter");
}

}  // namespace
}  // namespace q4
