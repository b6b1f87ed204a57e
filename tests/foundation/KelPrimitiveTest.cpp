/*
 * Checks where a value holder gets its answer: from its own stored value, from a source holder
 * attached to it, or from a getter it calls. An attached source hides the stored value without
 * erasing it, so several tests remove the source to see what lies beneath. Holders own their
 * sources, while function holders only point at the `Part` they ask, which must outlive them.
 */
#include "foundation/KelPrimitive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(KelPrimitive, AContainedHolderFollowsItsSourceUntilItIsRemoved) {
  TqmContainedFloat holder(2.5);
  EXPECT_EQ(holder.Value(), 2.5);
  EXPECT_EQ(holder.SetSource(std::make_unique<TqmContainedFloat>(7)), nullptr);
  EXPECT_EQ(holder.Value(), 7);
  // The stored value changes from 2.5 to 3 beneath the source, which still answers 7; the 3 shows
  // once the source is gone.
  holder.SetValue(3);
  EXPECT_EQ(holder.Value(), 7);
  // Removing the source hands it back to the caller, who now owns it.
  const std::unique_ptr<TqmFloat> previous = holder.SetSource(nullptr);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->Value(), 7);
  EXPECT_EQ(holder.Value(), 3);
}

TEST(KelPrimitive, AssignGivesEachHolderItsOwnSource) {
  // Under the sanitizers a shared source would be freed twice when both go.
  auto original = std::make_unique<TqmContainedString>("own");
  auto source = std::make_unique<TqmContainedString>("source");
  TqmContainedString* sourceSeen = source.get();
  original->SetSource(std::move(source));
  TqmContainedString copy("other");
  copy.Assign(*original);
  EXPECT_EQ(copy.Value(), "source");
  // The copy follows its own source, not the original's.
  sourceSeen->SetValue("changed");
  EXPECT_EQ(original->Value(), "changed");
  EXPECT_EQ(copy.Value(), "source");
  original.reset();
  EXPECT_EQ(copy.Value(), "source");
  // Assign also took over the original's stored value, so "own" appears here and not "other".
  copy.SetSource(nullptr);
  EXPECT_EQ(copy.Value(), "own");
}

TEST(KelPrimitive, AssignFromTheOwnSourceOrAnotherKindIsSafe) {
  TqmContainedInteger holder(1);
  auto source = std::make_unique<TqmContainedInteger>(2);
  source->SetSource(std::make_unique<TqmContainedInteger>(3));
  TqmContainedInteger* sourceSeen = source.get();
  holder.SetSource(std::move(source));
  // The argument belongs to the holder being assigned to, so replacing the source must not lose
  // what is still to be read. The holder ends up with the stored 2 and a source answering 3.
  holder.Assign(*sourceSeen);
  EXPECT_EQ(holder.Value(), 3);
  holder.SetSource(nullptr);
  EXPECT_EQ(holder.Value(), 2);
  // A holder of another kind changes nothing: the 2 stays.
  holder.Assign(TqmContainedFloat(9.5));
  EXPECT_EQ(holder.Value(), 2);
}

struct Part {
  double Width() const { return width; }
  // Not const, unlike the other getters, so both kinds of member function are bound.
  bool IsOpen() { return open; }
  std::string Name() const { return name; }
  double width = 4;
  bool open = true;
  std::string name = "elbow";
};

TEST(KelPrimitive, FunctionHoldersAskTheirGetterEachTime) {
  Part part;
  TqmFunctionFloat width(&part, &Part::Width);
  TqmFunctionBoolean open(&part, &Part::IsOpen);
  TqmFunctionString name(&part, &Part::Name);
  EXPECT_EQ(width.Value(), 4);
  part.width = 6;
  part.open = false;
  EXPECT_EQ(width.Value(), 6);
  EXPECT_FALSE(open.Value());
  EXPECT_EQ(name.Value(), "elbow");
  EXPECT_EQ(TqmFunctionFloat(nullptr).Value(), 0);
}

TEST(KelPrimitive, OnlyTheStringFunctionHolderCopiesOnAssign) {
  TqmFunctionFloat width([] { return 1.0; });
  width.Assign(TqmFunctionFloat([] { return 2.0; }));
  EXPECT_EQ(width.Value(), 1);
  TqmFunctionBoolean flag([] { return false; });
  flag.Assign(TqmFunctionBoolean([] { return true; }));
  EXPECT_FALSE(flag.Value());
  TqmFunctionString text([] { return std::string("a"); });
  text.Assign(TqmFunctionString([] { return std::string("b"); }));
  EXPECT_EQ(text.Value(), "b");
}

TEST(KelPrimitive, AFunctionHolderCanBeASource) {
  Part part;
  TqmContainedFloat holder(1);
  holder.SetSource(std::make_unique<TqmFunctionFloat>(&part, &Part::Width));
  TqmContainedFloat copy(0);
  // The copied source still asks the same part, so the width set afterwards reaches both holders.
  copy.Assign(holder);
  part.width = 8;
  EXPECT_EQ(holder.Value(), 8);
  EXPECT_EQ(copy.Value(), 8);
}

}  // namespace
