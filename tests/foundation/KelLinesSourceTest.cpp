/*
 * Checks how a line source that holds its own lines takes them over, lists them and gives them up.
 * Lines go in singly as unique pointers or together through a collection of bare pointers, and the
 * caller must hold them again once they are removed or cleared.
 */
#include "foundation/KelCollection.h"
#include "foundation/KelException.h"
#include "foundation/KelLineHolder.h"
#include "foundation/KelLinesSource.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TqmLine> LineOfLength(double length) {
  return std::make_unique<TqmContainedLine>(TqmLineRec().MakeFromCoordinates(0, 0, 0, length, 0, 0));
}

}  // namespace

TEST(KelLinesSource, ContainedSourceOwnsAndListsItsLines) {
  TklContainedLinesSource source;
  source.AddLine(LineOfLength(1));
  source.AddLine(LineOfLength(2));
  ASSERT_EQ(source.LineCount(), 2);
  EXPECT_DOUBLE_EQ(source.Line(1)->GetValue().Length, 2);
  EXPECT_TRUE(source.ContainsLine(source.Line(0)));

  TklCollection gathered;
  source.AddLinesTo(gathered);
  ASSERT_EQ(gathered.Count(), 2);
  EXPECT_EQ(gathered.Item(0), source.Line(0));

  // A removed line is the caller's.
  std::unique_ptr<TqmLine> removed(source.Line(0));
  // Removal goes by pointer, so the line is fetched first: afterwards index 0 names the line of
  // length 2.
  source.RemoveLine(removed.get());
  EXPECT_EQ(source.LineCount(), 1);
  EXPECT_FALSE(source.ContainsLine(removed.get()));
}

TEST(KelLinesSource, AddLinesTakesOverACollectionOfLines) {
  TklCollection lines;
  lines.Add(LineOfLength(3).release());
  lines.Add(LineOfLength(4).release());
  TklContainedLinesSource source;
  source.AddLines(lines);
  lines.Clear();
  EXPECT_EQ(source.LineCount(), 2);

  TklCollection wrong;
  TklContainedLinesSource other;
  // A lines source is no line, so the call must throw and leave the two lines already held.
  wrong.Add(&other);
  EXPECT_THROW(source.AddLines(wrong), EklInvalidTypeError);
  EXPECT_EQ(source.LineCount(), 2);

  // Cleared lines are handed back to whoever holds them.
  std::unique_ptr<TqmLine> first(source.Line(0));
  std::unique_ptr<TqmLine> second(source.Line(1));
  source.ClearLines();
  EXPECT_EQ(source.LineCount(), 0);
}
