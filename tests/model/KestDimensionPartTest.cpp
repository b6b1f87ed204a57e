/*
 * These tests cover parts and designs whose dimensions can be drawn, reported and edited. Small
 * subclasses supply known dimensions; the same drawing methods then feed a line spy, a text report
 * or a recorded list of entities. Edits travel the other way: a changed entity informs its owner,
 * either a watched tag or a dimension in a group, and the part hears of it and signals its own
 * change. Lifetime is checked as well, when a dimension or a shown design is destroyed before its
 * holder.
 */
#include "DesignFixture.h"
#include "PartDrawingSpy.h"
#include "ReportLines.h"
#include "SignalCounter.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "model/KestDimension.h"
#include "model/KestDimensionPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arc_test_KestDimensionPartTest {
namespace {

namespace {

// A dimension that writes a float dimension of its value.
class ValueDimension : public Dimensiontyp {
 public:
  ValueDimension(const std::string& name, DimensionGrouptyp* group, double value)
      : Dimensiontyp(name, group, 0), value(value) {}
  TklDimensionEntity* DimensionEntity(TklCADStream& stream) override {
    return stream.AddFloatDimension(GetName(), nullptr, value, nullptr);
  }
  double value;
};

// A named group that builds a width and a height.
class SizeGroup : public DimensionGrouptyp {
 public:
  SizeGroup(Assemblytyp* design, Partyp* part, const std::string& name) : DimensionGrouptyp(design, part) {
    SetName(name);
  }
  // The order matters: other tests fetch Width as dimension 0, and reports list Width before
  // Height. The group keeps the new dimensions, and freeing one takes it out of the group.
  void BuildDimensions() override {
    AddDimension(new ValueDimension("Width", this, 800));
    AddDimension(new ValueDimension("Height", this, 600));
  }
};

std::unique_ptr<DimensionGrouptyp> Group(const std::string& name, bool loose, Partyp* part) {
  auto group = DimensionGrouptyp::Create<SizeGroup>(nullptr, part, name);
  // Option 0 makes the group loose: its dimensions are reported directly under the part, without a
  // group header.
  group->SetOption(0, loose);
  return group;
}

// Draws one watched length and remembers the edits that reach it.
class EditedPart : public DimensionPartyp {
 public:
  // The part's own length is drawn before the call to the base class, which adds the groups, so it
  // comes first in reports. Watching the entity with the tag is what leads an edit back to
  // DimensionEdited.
  void DrawDimensions(TklCADStream& stream) override {
    WatchDimensionEntity(stream.AddLineDimension(label, P(0, 0, 0), P(length, 0, 0), 1, length, nullptr, nullptr),
                         &tag);
    DimensionPartyp::DrawDimensions(stream);
  }
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* edited) override {
    names.push_back(name);
    // Only an edit that carries the tag's address belongs to the length. The cast relies on the
    // watched line dimension being recorded as a float dimension entity, which the edit test
    // checks with a dynamic_cast.
    if (edited == &tag) length = static_cast<TklFloatDimensionEntity*>(entity)->DisplayValue();
  }
  void DimensionChanged(DimensionGrouptyp* group, Dimensiontyp* dimension) override {
    changedGroup = group;
    changedDimension = dimension;
  }
  std::string GetName() const override { return "Duct-1"; }

  std::string label = "Length";
  double length = 100;
  // Used for its address alone, as the identity of the watched length. As a member it lives as
  // long as the part that compares against it.
  TklEventObject tag;
  std::vector<std::string> names;
  // These two only point at what was last changed; the part does not own them through these
  // fields.
  DimensionGrouptyp* changedGroup = nullptr;
  Dimensiontyp* changedDimension = nullptr;
};

std::vector<std::string> Report(const Partyp& part) {
  ReportLines lines;
  part.WriteReport("P ", lines);
  return lines.Lines;
}

class DimensionPartTest : public ::testing::Test {
 protected:
  // The number of report decimals is shared by the whole program, so it is saved here and restored
  // in TearDown. With two decimals, 800 is written as 800.00.
  void SetUp() override {
    decimals_ = TklStream::ReportDecimals();
    TklStream::SetReportDecimals(2);
  }
  void TearDown() override { TklStream::SetReportDecimals(decimals_); }
  int decimals_ = 0;
};

TEST_F(DimensionPartTest, WithoutGroupsOrSourceOnlyTheOwnRepresentationIsDrawn) {
  DimensionPartyp part;
  part.AddRepresentation(std::make_unique<LineRepresentation>(P(0, 0, 0), P(1, 0, 0)));
  // The shift of 2 along Z shows in the expected line, whose ends lie at z = 2 although the
  // representation was given z = 0.
  part.SetMatrix(TqmMatrixRec().MakeTranslationXYZ(0, 0, 2));
  LineSpy display;
  part.Draw(display);
  EXPECT_TRUE(display.Calls.empty());
  LineSpy representation;
  part.DrawRepresentation(representation);
  EXPECT_EQ(representation.Calls, std::vector<std::string>{"line(0,0,2)(1,0,2)"});
  EXPECT_FALSE(part.ShowSelectedRepresentation());
  EXPECT_FALSE(part.ShowRequestedRepresentation());
}

TEST_F(DimensionPartTest, GroupsReportNamedOrLoose) {
  EditedPart part;
  part.label = "Length";
  part.AddDimensionGroup(Group("Body", false, &part));
  part.AddDimensionGroup(Group("Loose", true, &part));
  // The part's own length comes first. The named group gets a header and indents its lines by one
  // more level; the loose group's lines stand at the level of the part's own.
  EXPECT_EQ(Report(part), (std::vector<std::string>{"  Object: Duct-1", "    P Length: 100.00", "    Group:Body",
                                                    "      P Width: 800.00", "      P Height: 600.00",
                                                    "    P Width: 800.00", "    P Height: 600.00"}));
}

TEST_F(DimensionPartTest, AWatchedEditReachesThePartWhenTheEntityIsNamed) {
  // Both runs signal a change once, but an entity with an empty name does not reach
  // DimensionEdited: the length stays 100 and no name is kept.
  for (const std::string label : {"Length", ""}) {
    EditedPart part;
    part.label = label;
    SignalCounter changes;
    changes.Listen(&part, TklSignalKey(&part, TKL_OPERATION(TklEventObject, SignalChanged)));
    // The recorded list must stay alive while the test uses the entity pointers taken from it.
    auto recorded = TklDesignCADStream::RecordEntities([&part](TklCADStream& s) { part.DrawRepresentation(s); });
    ASSERT_EQ(recorded->Count(), 1);
    auto* entity = dynamic_cast<TklFloatDimensionEntity*>(recorded->Items(0));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->Owner(), &part.tag);
    entity->SetValue(250);
    EXPECT_EQ(changes.Fired, 1);
    EXPECT_EQ(part.length, label.empty() ? 100 : 250);
    EXPECT_EQ(part.names.size(), label.empty() ? 0u : 1u);
  }
}

TEST_F(DimensionPartTest, GroupEditsReachThePartAndAReleasedEntityKeepsItsDimension) {
  EditedPart part;
  part.AddDimensionGroup(Group("Body", false, &part));
  DimensionGrouptyp* group = part.GetDimensionGroup(0);
  Dimensiontyp* width = group->GetDimension(0);
  auto recorded = TklDesignCADStream::RecordEntities([group](TklCADStream& s) { group->Draw(s); });
  // A drawn group is recorded as a single entity that holds the entities of its dimensions.
  TklEntities* entities = recorded->Items(0)->AsGroup();
  ASSERT_NE(entities, nullptr);
  auto* entity = dynamic_cast<TklFloatDimensionEntity*>(entities->Items(0));
  ASSERT_NE(entity, nullptr);
  // The owner is the dimension, not the part, so this edit reaches the part through the group, as
  // DimensionChanged with both pointers.
  EXPECT_EQ(entity->Owner(), width);

  SignalCounter changes;
  changes.Listen(&part, TklSignalKey(&part, TKL_OPERATION(TklEventObject, SignalChanged)));
  entity->SetValue(900);
  EXPECT_EQ(part.changedGroup, group);
  EXPECT_EQ(part.changedDimension, width);
  EXPECT_EQ(changes.Fired, 1);

  // The editor finishes: the entity goes, the dimension and its group stay.
  SignalCounter dimensionChanges;
  dimensionChanges.Listen(group, TklSignalKey(group, TKL_OPERATION(DimensionGrouptyp, SignalDimensionChanged)));
  // The notification carries no entity any more. The group still signals one dimension change, and
  // neither the dimension nor the group is removed.
  entity->NotifyEdited(nullptr, nullptr);
  EXPECT_EQ(dimensionChanges.Fired, 1);
  EXPECT_EQ(group->DimensionCount(), 2);
  EXPECT_EQ(part.DimensionGroupCount(), 1);
}

TEST_F(DimensionPartTest, AFreedDimensionLeavesItsGroupWhichSaysSo) {
  auto group = Group("Body", false, nullptr);
  SignalCounter destroyed;
  destroyed.Listen(group.get(), TklSignalKey(group.get(), TKL_OPERATION(DimensionGrouptyp, SignalDimensionDestroyed)));
  Dimensiontyp* width = group->GetDimension(0);
  // From here on width points at freed memory. It serves only as an address to compare and must
  // not be dereferenced.
  TklEventObject::FreeIfAssigned(width);
  EXPECT_EQ(group->DimensionCount(), 1);
  EXPECT_FALSE(group->HasDimension(width));
  EXPECT_EQ(destroyed.Fired, 1);
  EXPECT_EQ(destroyed.LastArgs, std::vector<TklObject*>{width});
}

TEST_F(DimensionPartTest, ADesignReportHasItsDesignAndDescriptionLinesThenItsParts) {
  DimensionAssemblytyp design;
  auto part = std::make_unique<EditedPart>();
  design.AddPart(std::move(part));
  ReportLines plain;
  design.WriteReport("P ", plain);
  // The object line has no prefix, while the design, description and dimension lines carry the
  // caller's. The description line appears only once a description is set.
  EXPECT_EQ(plain.Lines, (std::vector<std::string>{"P Design", "  Object: Duct-1", "    P Length: 100.00"}));
  design.SetDescription("Spiral");
  ReportLines described;
  design.WriteReport("P ", described);
  EXPECT_EQ(described.Lines, (std::vector<std::string>{"P Design", "P Description: Spiral", "  Object: Duct-1",
                                                       "    P Length: 100.00"}));
}

// A design whose content is one line and whose parameter is one length.
class LineDesign : public DimensionAssemblytyp {
 public:
  void DrawContent(TklCADStream& stream) override { stream.DrawLine(P(0, 0, 0), P(0, 3, 0)); }
  void DrawDimensions(TklCADStream& stream) override { stream.AddFloatDimension("Rise", nullptr, 3, nullptr); }
};

TEST_F(DimensionPartTest, ADesignPartShowsItsDesignAndForgetsItWhenItGoes) {
  // Held separately so that the test can destroy the design while the part still refers to it.
  auto design = std::make_unique<LineDesign>();
  DimensionAssemblyPartyp part(design.get());
  part.SetName("Chute");
  part.SetMatrix(TqmMatrixRec().MakeTranslationXYZ(5, 0, 0));
  LineSpy spy;
  part.DrawRepresentation(spy);
  // The line arrives in the design's own coordinates; the part's shift of 5 along X does not show
  // in it, unlike the shifted representation in the first test.
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"line(0,0,0)(0,3,0)"});
  EXPECT_EQ(Report(part), (std::vector<std::string>{"  Object: Chute", "    P Rise: 3.00"}));
  // Destroying the design must clear the part's pointer to it; the report then keeps the object
  // line and loses the dimension.
  design.reset();
  EXPECT_EQ(part.GetDesign(), nullptr);
  EXPECT_EQ(Report(part), std::vector<std::string>{"  Object: Chute"});
}

}  // namespace

}  // namespace
}  // namespace arc_test_KestDimensionPartTest
