/*
 * Checks how a transformed part draws, owns and copies its source. The tests draw parts into a spy
 * that turns lines into text, so placement is compared as strings of end points. A source is
 * either owned, and then freed or cloned with the part, or referenced, and then shared and left
 * alive. The last test covers a part that wraps a drawing entity instead of another part.
 */
#include "DesignFixture.h"
#include "PartDrawingSpy.h"
#include "SignalCounter.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelTransformedEntity.h"
#include "foundation/KelException.h"
#include "model/KestTransformedPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace arc_test_KestTransformedPartTest {
namespace {

namespace {

TqmMatrixRec Translation(double x, double y, double z) { return TqmMatrixRec().MakeTranslationXYZ(x, y, z); }

// A part whose shown representation is one line.
std::unique_ptr<TransformedPartyp> LinePart(const TqmPointRec& a, const TqmPointRec& b) {
  auto part = std::make_unique<TransformedPartyp>();
  part->AddRepresentation(std::make_unique<LineRepresentation>(a, b));
  return part;
}

// Notes its destruction.
class WatchedPart : public TransformedPartyp {
 public:
  // Keeps a reference, so the flag must outlive the part; the tests declare their flags before the
  // parts.
  explicit WatchedPart(bool& destroyed) : destroyed_(destroyed) {}
  ~WatchedPart() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

std::vector<std::string> Drawn(Partyp& part) {
  // A new spy for each call, so the result holds only the lines of this one drawing.
  LineSpy spy;
  part.DrawRepresentation(spy);
  return spy.Calls;
}

TEST(TransformedPart, ANewPartDrawsItsRepresentationAndMatricesComposeInOrder) {
  auto part = LinePart(P(0, 0, 0), P(1, 0, 0));
  EXPECT_EQ(Drawn(*part), std::vector<std::string>{"line(0,0,0)(1,0,0)"});

  // p x M0 x T x R: moved by (1, 0, 0), then by (0, 2, 0), then a quarter turn about Z.
  const TqmMatrixRec m0 = Translation(1, 0, 0);
  const TqmMatrixRec t = Translation(0, 2, 0);
  const TqmMatrixRec r = TqmMatrixRec().MakeRotationZ(std::numbers::pi / 2);
  part->SetMatrix(m0);
  part->ApplyMatrix(t);
  part->ApplyMatrix(r);
  // The end point (1,0,0) goes to (2,0,0), then (2,2,0), and the quarter turn takes (x,y) to
  // (-y,x), giving (-2,2,0). Turning before moving would land elsewhere.
  EXPECT_EQ(Drawn(*part), std::vector<std::string>{"line(-2,1,0)(-2,2,0)"});

  // A source that is itself transformed applies its own matrix first.
  TransformedPartyp outer(part.get(), true, Translation(0, 0, 7));
  EXPECT_EQ(Drawn(outer), std::vector<std::string>{"line(-2,1,7)(-2,2,7)"});
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  outer.GetExtents(box);
  EXPECT_NEAR(box.Min.Z, 7, 1e-9);
  EXPECT_NEAR(box.Max.Y, 2, 1e-9);
}

TEST(TransformedPart, OwnedSourcesAreFreedOnReplacementReferencedOnesSurvive) {
  bool ownedGone = false;
  bool referencedGone = false;
  auto referenced = std::make_unique<WatchedPart>(referencedGone);
  {
    TransformedPartyp part(new WatchedPart(ownedGone), false, IdentityMatrix);
    // Setting the same owned source again keeps it.
    part.SetSource(part.GetSource());
    EXPECT_FALSE(ownedGone);
    // With an owned source, clearing the pointer is enough to destroy it.
    part.SetSource(nullptr);
    EXPECT_TRUE(ownedGone);

    part.SetSourceReferenced(1);
    part.SetSource(referenced.get());
    part.SetSource(nullptr);
    EXPECT_FALSE(referencedGone);
    // The part leaves the scope while still pointing at the referenced source, so its destructor
    // must detach without deleting. The dependent count of 0 below shows that no link stays
    // behind.
    part.SetSource(referenced.get());
  }
  EXPECT_FALSE(referencedGone);
  EXPECT_EQ(referenced->DependentCount(), 0);
}

TEST(TransformedPart, ASourceDestroyedElsewhereLeavesNoReferenceAndChangesReachThePart) {
  auto source = LinePart(P(0, 0, 0), P(1, 0, 0));
  // The part has a line of its own besides the source, which is what it draws once the source is
  // gone.
  auto part = LinePart(P(5, 5, 5), P(6, 5, 5));
  part->SetSource(source.get());
  SignalCounter changes;
  changes.Listen(part.get(), TklSignalKey(part.get(), TKL_OPERATION(TklEventObject, SignalChanged)));
  source->SignalChanged();
  EXPECT_EQ(changes.Fired, 1);
  source.reset();
  EXPECT_EQ(part->GetSource(), nullptr);
  EXPECT_EQ(Drawn(*part), std::vector<std::string>{"line(5,5,5)(6,5,5)"});
}

TEST(TransformedPart, AssignClonesAnOwnedSourceAndSharesAReferencedOne) {
  auto shared = LinePart(P(0, 0, 0), P(1, 0, 0));
  TransformedPartyp referencing(shared.get(), true, Translation(1, 0, 0));
  // Created with a bare new because owning takes it over: the false in the next line marks the
  // source as owned.
  auto* ownedSource = new EntityPartyp(TklOwnedEntity<>(new TklLineEntity(P(0, 0, 0), P(2, 0, 0))));
  TransformedPartyp owning(ownedSource, false, Translation(0, 1, 0));

  TransformedPartyp copy;
  copy.Assign(referencing);
  EXPECT_EQ(copy.GetSource(), shared.get());
  EXPECT_TRUE(copy.IsSourceReferenced());

  // The copy switches from a referenced source to an owned one. The shared part must survive this,
  // while the owned source is cloned, since two owners of one object would both delete it.
  copy.Assign(owning);
  ASSERT_NE(copy.GetSource(), nullptr);
  EXPECT_NE(copy.GetSource(), owning.GetSource());
  EXPECT_FALSE(copy.IsSourceReferenced());
  EXPECT_EQ(Drawn(copy), Drawn(owning));
  // The clone is the copy's own: moving it leaves the other's source alone.
  copy.GetSource()->ApplyMatrix(Translation(0, 0, 1));
  EXPECT_NE(Drawn(copy), Drawn(owning));

  class OtherPart : public Partyp {};
  OtherPart other;
  EXPECT_THROW(copy.Assign(other), EklInvalidTypeError);
}

TEST(EntityPart, ShowsItsEntityTransformedExactlyOnce) {
  EntityPartyp part(TklOwnedEntity<>(new TklLineEntity(P(0, 0, 0), P(1, 0, 0))));
  part.SetMatrix(Translation(0, 0, 4));
  EXPECT_EQ(Drawn(part), std::vector<std::string>{"line(0,0,4)(1,0,4)"});

  // A recording stream adopts the wrapped clone; drawn again, it lands at the same place.
  auto recorded = TklDesignCADStream::RecordEntities([&part](TklCADStream& s) { part.DrawRepresentation(s); });
  ASSERT_EQ(recorded->Count(), 1);
  // The matrix travels in the wrapper around the cloned line. Were it applied to the line as well,
  // the replay would show z = 8 instead of 4.
  EXPECT_NE(dynamic_cast<TklTransformedEntity*>(recorded->Items(0)), nullptr);
  LineSpy spy;
  recorded->Draw(spy);
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"line(0,0,4)(1,0,4)"});

  EntityPartyp empty;
  EXPECT_TRUE(Drawn(empty).empty());
  // SetEntity hands the former entity back to the caller, so old now owns it and the part has
  // nothing to draw.
  auto old = part.SetEntity(nullptr);
  EXPECT_NE(old, nullptr);
  EXPECT_TRUE(Drawn(part).empty());
}

}  // namespace

}  // namespace
}  // namespace arc_test_KestTransformedPartTest
