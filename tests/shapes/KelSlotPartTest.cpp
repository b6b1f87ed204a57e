/*
 * Exercises slot designers and the parts that hold them, using a small plane strip whose geometry
 * can be worked out by hand. The designer reads its slots when it generates lines, its drawers
 * decide how often and where it is drawn, and parts and pattern parts share it by reference count.
 * A new designer starts with no holder, so a test either calls AddRef and Release itself or hands
 * it to a part or design that holds it. One drawing of the strip's outline is 9 points, and most
 * expected numbers are built on that.
 */
#include "ShapeTestSupport.h"
#include "engine/KestPattern.h"
#include "foundation/KelMatrix.h"
#include "model/SignalCounter.h"
#include "shapes/KelSLTDesigner.h"
#include "shapes/KelSlotPart.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A strip of four lines in the plane z = 0, 10 apart, as long as its
// "Length" slot, placed 1000 apart along y per instance.
class StripDesigner : public TklSLTRadialDesigner {
 public:
  StripDesigner() : TklSLTRadialDesigner("Strip") {
    // The slots are shown as dimensions in the order they are added here, which the test of the
    // dimension paths relies on.
    length = AddFloatUnitSlot("Length", "L", 50, TklUnits::LengthMeasurement(), nullptr);
    copies = AddIntegerSlot("Copies", "N", 3);
  }
  // The length is read from its slot at each call, so an edited slot shows in the next lines
  // generated.
  void GenerateLines(TklRadialsManager& manager) const override {
    for (int i = 0; i < 4; ++i)
      manager.Add(TklRadialLine::CreateFromPoints(TqmPointRec{}.Make(10.0 * i, 0, 0),
                                                  TqmPointRec{}.Make(10.0 * i, length->Value(), 0)));
  }
  TqmMatrixRec PlacementMatrix(int index) const override {
    // Instance 2, the last of three, is moved by 2000 along Y, far enough that strips 50 long do
    // not overlap.
    return TqmMatrixRec{}.MakeTranslationXYZ(0, 1000.0 * index, 0);
  }
  TklFloatUnitSlot* length;
  TklIntegerSlot* copies;
};

double SlotLargestY(const ShapePointStream& stream) {
  // Starts below any real coordinate; an empty stream returns this value.
  double y = -1e300;
  for (const TqmPointRec& p : stream.Points) y = std::max(y, p.Y);
  return y;
}

TEST(SlotDesigner, WithoutDrawersTheDesignerDrawsItselfOnce) {
  auto* designer = new StripDesigner;
  // The test is the only holder here, so it takes a reference and gives it back at the end.
  designer->AddRef();
  ShapePointStream shape;
  designer->DrawAll(shape);
  // The outline: along the ends, back along the starts, closed.
  EXPECT_EQ(shape.Points.size(), 4u + 4 + 1);
  ShapePointStream surface;
  designer->DrawAllSurfaces(surface);
  // Four lines bound three faces.
  EXPECT_EQ(surface.Faces, 3);
  // Developed, the plane strip keeps its size: 30 wide, 50 long.
  ShapePointStream pattern;
  designer->DrawAllPatterns(pattern);
  EXPECT_EQ(pattern.Points.size(), 9u);
  // In the flat the lines lie along X and follow each other along Y, so the largest Y is the width
  // of 3 x 10 and not the length of 50.
  EXPECT_NEAR(SlotLargestY(pattern), 30, 1e-9);
  designer->Release();
}

TEST(SlotDesigner, AMultipleDrawerDrawsEachInstanceAtItsPlacement) {
  auto* designer = new StripDesigner;
  designer->AddRef();
  // The number of instances comes from the Copies slot, and the function returns the same designer
  // for each index, so only the placement differs.
  designer->AddDrawer(std::make_unique<TklSLTMultipleDesignerDrawer>(
      designer->copies, [designer](int) -> TklSLTDesigner* { return designer; }));
  ShapePointStream shape;
  designer->DrawAll(shape);
  EXPECT_EQ(shape.Points.size(), 3u * 9);
  // The last instance starts at 2000 and is 50 long.
  EXPECT_NEAR(SlotLargestY(shape), 2000 + 50, 1e-9);
  std::vector<int> visited;
  designer->Drawer(0)->ForEach(nullptr, [&](void*, TklSLTDesigner* each, int index) {
    EXPECT_EQ(each, designer);
    visited.push_back(index);
  });
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  // A single drawer draws once, untransformed.
  TklSLTDesignerDrawer single(designer);
  int calls = 0;
  ShapePointStream once;
  single.Draw(once, [&calls](TklCADStream&) { ++calls; });
  EXPECT_EQ(calls, 1);
  // A single drawer has just one designer and returns it whatever the index.
  EXPECT_EQ(single.GetDesigner(5), designer);
  designer->Release();
}

// A designer shared by a part and a pattern part lives until both have
// released it.
TEST(SlotPart, ADesignerLivesUntilItsLastHolderReleasesIt) {
  auto* designer = new StripDesigner;
  auto part = std::make_unique<SlotPartyp>(designer);
  std::unique_ptr<Partyp> pattern = part->CreatePatternPart();
  ASSERT_NE(pattern, nullptr);
  // One reference is held by the part and one by the pattern part; the test holds none.
  EXPECT_EQ(designer->RefCount(), 2);
  SignalCounter destroyed;
  // Listening has to begin before the part goes, or a designer destroyed too early would not be
  // noticed.
  destroyed.Listen(designer, TklSignalKey(designer, TKL_OPERATION(TklEventObject, SignalDestroyed)));
  part.reset();
  EXPECT_EQ(destroyed.Fired, 0);
  EXPECT_EQ(designer->RefCount(), 1);
  ShapePointStream drawn;
  // The pattern part alone now keeps the designer alive, and can still draw from it.
  static_cast<SlotPatternPartyp*>(pattern.get())->DrawContent(drawn);
  EXPECT_EQ(drawn.Points.size(), 9u);
  pattern.reset();
  // The last reference is gone, so the plain designer pointer must not be used from here on.
  EXPECT_EQ(destroyed.Fired, 1);
}

TEST(SlotPart, ThePartIsNamedByItsDesignerAndRegeneratesOnASlotEdit) {
  auto* designer = new StripDesigner;
  // The part becomes the designer's holder, so the test does not release it.
  SlotPartyp part(designer);
  EXPECT_EQ(part.GetName(), "Strip");
  SignalCounter regenerated;
  regenerated.Listen(&part, TklSignalKey(&part, TKL_OPERATION(SpecialPartyp, SignalRegenerated)));
  ShapeDimensions dimensions(part);
  EXPECT_EQ(dimensions.Paths(), (std::vector<std::string>{"Length", "Copies"}));
  dimensions.Edit("Length", 80);
  EXPECT_EQ(regenerated.Fired, 1);
  EXPECT_EQ(designer->length->Value(), 80);
  // Regenerating clones nothing and only tells.
  EXPECT_FALSE(part.Regenerate());
  EXPECT_EQ(regenerated.Fired, 2);
  // A copy shares the designer and hears its slots too.
  std::unique_ptr<Partyp> copy = part.Create();
  copy->Assign(part);
  // Assign shares the designer instead of copying it, which leaves two holders.
  EXPECT_EQ(designer->RefCount(), 2);
  auto* copied = static_cast<SlotPartyp*>(copy.get());
  SignalCounter copyRegenerated;
  copyRegenerated.Listen(copied, TklSignalKey(copied, TKL_OPERATION(SpecialPartyp, SignalRegenerated)));
  EXPECT_EQ(copied->Designer(), designer);
  // One edit through the copy reaches both parts, because they listen to the same slots: the copy
  // counts its first signal, the original its third.
  ShapeDimensions(*copied).Edit("Length", 90);
  EXPECT_EQ(copyRegenerated.Fired, 1);
  EXPECT_EQ(regenerated.Fired, 3);
}

TEST(SlotPart, PatternDrawersGiveOnePatternPartPerInstance) {
  auto* designer = new StripDesigner;
  // Only the pattern is repeated: the design keeps one part, while its layout gets three.
  designer->AddPatternDrawer(std::make_unique<TklSLTMultipleDesignerDrawer>(
      designer->copies, [designer](int) -> TklSLTDesigner* { return designer; }));
  SlotAssemblytyp design(designer);
  ASSERT_EQ(design.PartCount(), 1);
  auto* part = dynamic_cast<SlotPartyp*>(design.GetPart(1));
  ASSERT_NE(part, nullptr);
  // Three instances do not fit in one pattern part, so none is returned and the layout creates
  // them one by one.
  EXPECT_EQ(part->CreatePatternPart(), nullptr);
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
  ASSERT_EQ(layout->PartCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    auto* pattern = dynamic_cast<SlotPatternPartyp*>(layout->GetPart(i));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->Index(), i - 1);
    EXPECT_EQ(pattern->GetDesigner(), designer);
  }
  // Each pattern part holds a reference of its own, on top of the two held on the design's side.
  EXPECT_EQ(designer->RefCount(), 2 + 3);
  // A copy holds the designer too.
  SlotPatternPartyp copy;
  copy.Assign(*layout->GetPart(3));
  EXPECT_EQ(copy.Index(), 2);
  EXPECT_EQ(designer->RefCount(), 6);
}

TEST(SlotPart, ScalingTheDesignScalesTheDesignersLengthSlots) {
  auto* designer = new StripDesigner;
  SlotAssemblytyp design(designer);
  design.ScaleAllAbout(TqmPointRec{}, 2);
  EXPECT_EQ(designer->length->Value(), 100);
  // Copies is a number without a unit of length, so scaling must leave it at 3 while the length
  // goes from 50 to 100.
  EXPECT_EQ(designer->copies->Value(), 3);
}

}  // namespace
