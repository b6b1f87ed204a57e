/*
 * Checks the entity tree: groups and leaves, wrappers that stand in for another entity, and the
 * sources that supply entities. Drawing tests send a tree into a spy stream and read back the
 * recorded calls, while the others look at the tree after it was cloned, searched, filtered or
 * freed. The group class plays two parts here: as a tree held in TklOwnedEntity, and as a local
 * result list that refers to entities belonging to some other tree. Most ownership passes through
 * raw pointers, so who frees an entity depends on where it was added and on the reference flag of
 * a wrapper.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelEntities.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelWrapperEntity.h"
#include "foundation/KelCollection.h"
#include "foundation/KelStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace arc_test_KelEntitiesTest {
namespace {

namespace {

// The caller has to hand the new line to a group or wrapper, or free it. The x value tells the
// lines apart in recorded calls and results.
TklLineEntity* Line(double x) { return new TklLineEntity(P(x, 0, 0), P(x, 1, 0)); }

// The lines stand at x = 0 to count - 1, so a line's x equals its index in the group.
TklOwnedEntity<TklEntities> GroupOfLines(int count) {
  auto group = TklEntities::Create();
  for (int i = 0; i < count; ++i) group->Add(Line(i));
  return group;
}

// Sets the stop bit of its stream while it draws.
class StoppingEntity : public TklEntity {
 public:
  // The cast is unchecked, so this entity may only be drawn into a StreamSpy.
  void Draw(TklCADStream& stream) override { static_cast<StreamSpy&>(stream).Stopped = true; }
};

// An owner the tests can point entities at.
class Part : public TklEventObject {};

TEST(Entities, NewLeafIsSelectableAndNewGroupIsNot) {
  TklLineEntity line;
  TklEntities group;
  EXPECT_TRUE(line.IsSelectable());
  EXPECT_FALSE(group.IsSelectable());
  EXPECT_TRUE(group.IsGroup());
  EXPECT_EQ(group.AsGroup(), &group);
  // A null result is how a caller learns that an entity is a leaf.
  EXPECT_EQ(line.AsGroup(), nullptr);
}

TEST(Entities, GroupDrawsNothingOnceDrawStateBitZeroIsSet) {
  auto group = GroupOfLines(3);
  StreamSpy stopped;
  stopped.Stopped = true;
  group->Draw(stopped);
  group->DrawFiltered(stopped, nullptr);
  EXPECT_TRUE(stopped.Calls.empty());

  // Set while the third child draws: the fourth is never drawn.
  auto stopping = TklEntities::Create();
  stopping->Add(Line(0));
  stopping->Add(Line(1));
  stopping->Add(new StoppingEntity);
  stopping->Add(Line(3));
  StreamSpy spy;
  stopping->Draw(spy);
  // Children 0 and 1 are lines and the third draws none itself, so 2 means that the group looked
  // at the stop bit again before its fourth child.
  EXPECT_EQ(spy.DrawLines, 2);
}

TEST(Entities, AFilterThatRejectsAGroupHidesItsWholeSubtree) {
  auto root = TklEntities::Create();
  auto* inner = new TklEntities;
  inner->Add(Line(0));
  root->Add(inner);
  root->Add(Line(5));
  // The filter would accept the line inside the inner group. That line is still missing from the
  // calls, so refusing a group ends the descent there.
  TklFUNCObjectFilter notInner("not inner", [&](TklObject* object) { return object != inner; });
  StreamSpy spy;
  root->DrawFiltered(spy, &notInner);
  ASSERT_EQ(spy.Calls.size(), 1u);
  EXPECT_EQ(spy.Calls[0], "draw(5,0,0)(5,1,0)");
}

TEST(Entities, CollectFilteredTakesAcceptedGroupsWholeAndRejectsOnlyLeaves) {
  auto root = TklEntities::Create();
  auto* inner = new TklEntities;
  auto* innerLine = Line(0);
  inner->Add(innerLine);
  auto* point = new TklPointEntity(P(1, 1, 1));
  root->Add(inner);
  root->Add(point);
  TklClassObjectFilter groups("groups", TklClassRef::Of<TklEntities>());
  TklEntities accepted;
  TklEntities rejected;
  // The root is itself a group and is accepted first, so it becomes the single entry and its
  // contents are not listed one by one.
  EXPECT_TRUE(root->CollectFiltered(&groups, accepted, &rejected));
  ASSERT_EQ(accepted.Count(), 1);
  EXPECT_EQ(accepted.Items(0), root.get());

  TklClassObjectFilter lines("lines", TklClassRef::Of<TklLineEntity>());
  TklEntities lineAccepted;
  TklEntities lineRejected;
  // Here both groups are refused but still searched, unlike in DrawFiltered, where a refused group
  // hides its contents. Only the refused leaf goes into the second list.
  EXPECT_TRUE(root->CollectFiltered(&lines, lineAccepted, &lineRejected));
  ASSERT_EQ(lineAccepted.Count(), 1);
  EXPECT_EQ(lineAccepted.Items(0), innerLine);
  ASSERT_EQ(lineRejected.Count(), 1);
  EXPECT_EQ(lineRejected.Items(0), point);
  EXPECT_EQ(root->CountOfClasses({TklClassRef::Of<TklLineEntity>()}), 1);
  // The count includes the groups and the root itself: root, inner, the line and the point.
  EXPECT_EQ(root->EntityCount(), 4);
}

TEST(Entities, CloningAGroupOfThreeLinesCopiesTheLinesAndLeavesTheSource) {
  auto source = GroupOfLines(3);
  TklOwnedEntity<> clone = source->Clone();
  TklEntities* copy = clone->AsGroup();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Count(), 3);
  ASSERT_EQ(source->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* original = static_cast<TklLineEntity*>(source->Items(i));
    // The cast is checked because the class of the cloned child is part of what is tested; the
    // source is known to hold lines.
    auto* cloned = dynamic_cast<TklLineEntity*>(copy->Items(i));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    ExpectNear(cloned->StartPoint(), i, 0, 0);
    ExpectNear(cloned->EndPoint(), i, 1, 0);
  }
}

TEST(Entities, AssignFromAnotherClassRaisesAndCopiesNothing) {
  TklLineEntity line(P(1, 2, 3), P(4, 5, 6));
  TklPointEntity point(P(0, 0, 0));
  // Makes the two entities differ in a property they share, so a copy begun before the class check
  // would show up in the line.
  point.SetSelectable(false);
  EXPECT_THROW(line.Assign(point), EklInvalidTypeError);
  EXPECT_TRUE(line.IsSelectable());
  ExpectNear(line.StartPoint(), 1, 2, 3);
}

TEST(Entities, FindOwnedAncestorReturnsThePartGroupOrAnOwnedLine) {
  Part part;
  Part other;
  auto root = TklEntities::Create();
  auto* partGroup = new TklEntities;
  partGroup->SetOwner(&part);
  auto* line = Line(0);
  auto* ownedLine = Line(1);
  ownedLine->SetOwner(&other);
  partGroup->Add(line);
  partGroup->Add(ownedLine);
  root->Add(partGroup);
  // The line has no owner of its own, so the nearest owned entity above it is returned. The other
  // line has one and is returned itself, although its group is owned too.
  EXPECT_EQ(root->FindOwnedAncestor(line), partGroup);
  EXPECT_EQ(root->FindOwnedAncestor(ownedLine), ownedLine);
  EXPECT_EQ(root->FindByOwner(&part), partGroup);

  TklLineEntity outside;
  TklEntities path;
  // A failed search must leave the path empty, as the same list is used again for the search that
  // succeeds.
  EXPECT_FALSE(root->FindPath(&outside, &path));
  EXPECT_EQ(path.Count(), 0);
  EXPECT_EQ(root->FindOwnedAncestor(&outside), nullptr);
  ASSERT_TRUE(root->FindPath(line, &path));
  ASSERT_EQ(path.Count(), 3);
  // The path runs from the entity found up to the root: line, partGroup, root.
  EXPECT_EQ(path.Items(0), line);
  EXPECT_EQ(path.Items(2), root.get());
}

TEST(Entities, OwnerReferenceIsDroppedWhenTheObservedOwnerGoes) {
  TklLineEntity line;
  auto part = std::make_unique<Part>();
  line.SetOwner(part.get());
  // Being an observer lets the line hear of the part's destruction and clear its owner pointer,
  // which would otherwise dangle.
  part->AddDestroyObserver(&line);
  part.reset();
  EXPECT_EQ(line.Owner(), nullptr);
}

TEST(Entities, FreeAllRemovesAChildThatAlsoSitsInASecondGroup) {
  auto first = GroupOfLines(2);
  TklEntities second;
  second.Add(first->Items(1));
  // The line at x = 1 is also listed in the second group, which would be left with a dangling
  // pointer if freeing did not remove it there as well.
  first->FreeAll();
  EXPECT_TRUE(first->IsEmpty());
  EXPECT_EQ(second.Count(), 0);
  // On an empty group Last gives null, while First raises.
  EXPECT_EQ(first->Last(), nullptr);
  EXPECT_THROW(first->First(), EklListIndexError);
}

TEST(Entities, RemoveEntityTakesItOutOfEveryGroupBelow) {
  auto root = TklEntities::Create();
  auto* inner = new TklEntities;
  auto* line = Line(0);
  inner->Add(line);
  root->Add(inner);
  root->Add(line);
  root->RemoveEntity(line);
  EXPECT_FALSE(root->Contains(line));
  // RemoveEntity detached the line from both the root and the inner group without freeing it, so
  // no group is left to do that.
  line->FreeEntity();
}

TEST(Entities, CollectByOwnersStopsAtOwnedGroups) {
  Part part;
  auto root = TklEntities::Create();
  auto* partGroup = new TklEntities;
  partGroup->SetOwner(&part);
  auto* line = Line(0);
  line->SetOwner(&part);
  partGroup->Add(line);
  root->Add(partGroup);
  TklCollection owners;
  owners.Add(&part);
  TklEntities result;
  // Both the group and the line in it belong to the part. The match on the group ends the descent,
  // so the line is not listed separately.
  root->CollectByOwners(owners, &result);
  ASSERT_EQ(result.Count(), 1);
  EXPECT_EQ(result.Items(0), partGroup);
}

TEST(WrapperEntity, ForwardsToTheWrappedEntity) {
  auto* group = GroupOfLines(2).release();
  // False means that the wrapper is no mere reference: it takes over the released group and frees
  // it.
  auto wrapper = TklWrapperEntity::CreateFor(group, false);
  EXPECT_EQ(wrapper->Count(), 2);
  EXPECT_TRUE(wrapper->IsGroup());
  wrapper->Add(Line(7));
  EXPECT_EQ(group->Count(), 3);
  StreamSpy spy;
  wrapper->Draw(spy);
  EXPECT_EQ(spy.DrawLines, 3);
  TklEntities path;
  EXPECT_TRUE(wrapper->FindPath(group->Items(0), &path));
  // The path ends with the entity where the search began, which is the wrapper and not the group
  // it wraps.
  EXPECT_EQ(path.Last(), wrapper.get());

  TklWrapperEntity empty;
  EXPECT_EQ(empty.Owner(), nullptr);
  EXPECT_FALSE(empty.IsSelectable());
  EXPECT_EQ(empty.Count(), 0);
  TklLineEntity notAdded;
  // With nothing wrapped there is no group to add to, so -1 comes back and the local line is not
  // taken over.
  EXPECT_EQ(empty.Add(&notAdded), -1);
}

TEST(WrapperEntity, AssignGivesTheCopyItsOwnWrappedEntity) {
  // Sanitizers catch a double free should both wrappers own one entity.
  auto original = TklWrapperEntity::CreateFor(GroupOfLines(2).release(), false);
  TklOwnedEntity<> copy = original->Clone();
  auto* wrapped = static_cast<TklWrapperEntity*>(copy.get());
  ASSERT_NE(wrapped->WrappedEntity(), nullptr);
  EXPECT_NE(wrapped->WrappedEntity(), original->WrappedEntity());
  EXPECT_EQ(wrapped->Count(), 2);
  // Frees the copy together with its own group; the original still has its two lines.
  copy.reset();
  EXPECT_EQ(original->Count(), 2);
}

TEST(WrapperEntity, AReferenceCopySharesWithoutFreeing) {
  auto group = GroupOfLines(1);
  auto reference = TklWrapperEntity::CreateFor(group.get(), true);
  // Cloning a reference copies only the pointer. Neither wrapper frees the group, which stays with
  // its owner in this test.
  TklOwnedEntity<> copy = reference->Clone();
  EXPECT_EQ(static_cast<TklWrapperEntity*>(copy.get())->WrappedEntity(), group.get());
  copy.reset();
  reference.reset();
  EXPECT_EQ(group->Count(), 1);
}

// Notes its own destruction.
class WatchedSource : public TklContainedEntitySource {
 public:
  // The flag is held by reference and written in the destructor, so it has to outlive the source.
  WatchedSource(TklEntity* entity, bool& gone) : TklContainedEntitySource(entity), gone_(gone) {}
  ~WatchedSource() override { gone_ = true; }

 private:
  bool& gone_;
};

TEST(WrapperEntity, DestroyingTheWrapperLeavesTheExternalSourceAlive) {
  auto group = GroupOfLines(1);
  bool sourceGone = false;
  auto source = std::make_unique<WatchedSource>(group.get(), sourceGone);
  // Both values are tried because a wrapper that owns its entity must still leave an external
  // source alone.
  for (bool isReference : {true, false}) {
    auto wrapper = TklWrapperEntity::CreateOnSource(source.get(), isReference);
    EXPECT_EQ(wrapper->WrappedEntity(), group.get());
    // Deletes through the raw pointer, so that the wrapper's own destructor is what gets tested.
    delete wrapper.release();
    EXPECT_FALSE(sourceGone);
  }
  EXPECT_EQ(source->Entity(), group.get());
  // A wrapper whose external source goes drops it.
  auto wrapper = TklWrapperEntity::CreateOnSource(source.get(), true);
  source.reset();
  EXPECT_TRUE(sourceGone);
  EXPECT_EQ(wrapper->WrappedEntity(), nullptr);
}

// A stream that paints through a draw packet.
class PacketStream : public StreamSpy, public TklDrawPacketHolder {
 public:
  TklDrawPacket* HeldDrawPacket() const override { return Packet; }
  // Not owned; a test must set it before a ColourProbe draws, as the probe does not check for
  // null.
  TklDrawPacket* Packet = nullptr;
};

// Notes the colour packet in force while it draws, then may fail.
class ColourProbe : public TklEntity {
 public:
  ColourProbe(PacketStream& stream, bool fail) : stream_(stream), fail_(fail) {}
  void Draw(TklCADStream&) override {
    Seen = stream_.Packet->ColorPacket();
    if (fail_) throw std::runtime_error("drawing failed");
  }
  TklDrawColorPacket* Seen = nullptr;

 private:
  PacketStream& stream_;
  bool fail_;
};

TEST(ColorPacketWrapperEntity, SwapsTheColourPacketForTheDrawingAndRestoresIt) {
  PacketStream stream;
  TklEntityDrawPacket packet;
  stream.Packet = &packet;
  for (bool fail : {false, true}) {
    auto* probe = new ColourProbe(stream, fail);
    // The wrapper owns the probe and lives to the end of this pass, so the probe can still be read
    // after drawing.
    TklColorPacketWrapperEntity wrapper(probe, false, TklDrawColorPacket::GrayPacket());
    if (fail) {
      EXPECT_THROW(wrapper.Draw(stream), std::runtime_error);
    } else {
      wrapper.DrawFiltered(stream, nullptr);
    }
    EXPECT_EQ(probe->Seen, TklDrawColorPacket::GrayPacket());
    // One packet serves both passes, so the colours must be restored after a normal return as well
    // as after an exception.
    EXPECT_EQ(packet.ColorPacket(), TklDrawColorPacket::DefaultPacket());
  }
  StreamSpy plain;
  TklColorPacketWrapperEntity wrapper(Line(0), false, TklDrawColorPacket::GrayPacket());
  // This stream holds no draw packet, so there is nothing to swap, and the wrapped line is drawn
  // all the same.
  EXPECT_EQ(wrapper.CurrentDrawPacket(plain), nullptr);
  wrapper.Draw(plain);
  EXPECT_EQ(plain.DrawLines, 1);
}

// Keeps each line with its indentation.
class LineCapture : public TklStream {
 public:
  void WriteLine(const std::string& text) override { Lines.push_back(IndentText() + text); }
  std::vector<std::string> Lines;
};

TEST(Entities, DumpWritesTheTreeOneClassALine) {
  auto group = GroupOfLines(1);
  auto wrapper = TklWrapperEntity::CreateFor(GroupOfLines(1).release(), false);
  group->Add(wrapper.release());
  LineCapture stream;
  stream.SetIndentWidthOverride(1);
  group->Dump(stream);
  // The wrapper appears twice: first as a group listing the children it forwards, then with the
  // wrapped group beneath it. Its single line is therefore written two times, at different depths.
  EXPECT_EQ(stream.Lines,
            (std::vector<std::string>{"TklEntities", " TklLineEntity", " TklWrapperEntity", "  TklLineEntity",
                                      " TklWrapperEntity[Wrapping:TklEntities]", "  TklEntities", "   TklLineEntity"}));
}

TEST(EntitySources, MergeInListOrderOrReversed) {
  TklLineEntity a;
  TklLineEntity b;
  for (bool reverse : {false, true}) {
    TklEntitySources sources(reverse, false);
    sources.AddSource(new TklContainedEntitySource(&a));
    sources.AddSource(TklFUNCEntitySource::CreateForEntity([&] { return static_cast<TklEntity*>(&b); }).release());
    // A source without an entity adds nothing to the merged group, which has 2 entries, but still
    // counts among the 3 sources.
    sources.AddSource(new TklContainedEntitySource(nullptr));
    TklEntities* merged = sources.Entities();
    ASSERT_EQ(merged->Count(), 2);
    // Reversing turns the order of the sources round, so the entity of the second source comes
    // before that of the first.
    EXPECT_EQ(merged->Items(0), reverse ? &b : &a);
    EXPECT_EQ(sources.SourceCount(), 3);
  }
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelEntitiesTest
