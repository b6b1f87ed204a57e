/*
 * Checks that a parametric design keeps three things in step: the inner duct design, one wrapper
 * for each inner part, and a definition whose groups of fields say which dimensions are offered.
 * The first tests wrap a three-part chain directly and remove fields or parts from either side.
 * The file tests load a definition that lies beside its design, edit or delete dimensions through
 * the wrappers and the recorded drawing, and compare the saved text. A load that fails must leave
 * the current definition and inner design in place.
 */
#include "DialogTestDesigns.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelView.h"
#include "model/ReportLines.h"
#include "shapes/KelParameterDuctAssembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three round parts linked end to end, turning at each joint.
std::unique_ptr<Ductsetyp> BentChain() {
  auto design = std::make_unique<Ductsetyp>();
  // Four points give three parts, each sharing a point with the next.
  AddDialogChain(*design, {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {900, 400, 300}});
  return design;
}

// Every float dimension entity of the recording, by name.
TklFloatDimensionEntity* FindDimension(TklEntities* group, const std::string& name) {
  // Searches depth first and returns the first match, or null when there is none. A null group
  // counts as empty, which ends the recursion. The entity found belongs to the recording, so the
  // caller has to keep that alive while using it.
  for (int i = 0; group && i < group->Count(); ++i) {
    TklEntity* entity = group->Items(i);
    if (auto* dimension = dynamic_cast<TklFloatDimensionEntity*>(entity); dimension && dimension->GetName() == name) {
      return dimension;
    }
    if (TklFloatDimensionEntity* found = FindDimension(entity->AsGroup(), name)) return found;
  }
  return nullptr;
}

int CountFields(const DialogType& definition) {
  int count = 0;
  // Groups are numbered from 1, hence the inclusive upper bound.
  for (int i = 1; i <= definition.GroupCount(); ++i) count += definition.GetGroup(i)->FieldCount();
  return count;
}

TEST(ParametricDesign, EachInnerPartHasAWrapperHoldingItsGroups) {
  ParameterDuctAssemblytyp design(BentChain());
  ASSERT_EQ(design.PartCount(), 3);
  // One relative group for each joint of a part: the middle part has two neighbours, the end parts
  // one. The array counts from 0 and the parts from 1, hence i - 1 below.
  const int expectedRelatives[] = {1, 2, 1};
  for (int i = 1; i <= 3; ++i) {
    const ParameterDuctyp* wrapper = design.GetParametricPart(i);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->InnerPartIndex(), i);
    EXPECT_EQ(wrapper->GetDuctPart(), design.GetDuctDesign()->GetPart(i));
    ASSERT_NE(wrapper->GetElementDimensionGroup(), nullptr);
    EXPECT_EQ(wrapper->GetElementDimensionGroup()->GetDialogGroup()->ElementIndex(1), i);
    EXPECT_EQ(wrapper->RelativeDimensionGroupCount(), expectedRelatives[i - 1]) << i;
    for (const DuctDimensionGrouptyp* group : wrapper->DimensionGroups()) {
      EXPECT_EQ(group->GetDialogGroup()->ElementIndex(1), i);
      // A wrapper's group and its dialog group in the definition must agree on the number of
      // entries, since one shows what the other stores.
      EXPECT_EQ(group->DimensionCount(), group->GetDialogGroup()->FieldCount());
    }
  }
  EXPECT_EQ(design.GetDescription(), "");
}

TEST(ParametricDesign, GroupsLeftWithoutFieldsAreDropped) {
  ParameterDuctAssemblytyp design(BentChain());
  DuctDimensionGrouptyp* relative = nullptr;
  for (DuctDimensionGrouptyp* group : design.GetParametricPart(2)->DimensionGroups()) {
    // Part 2 has two relative groups; the loop keeps the last one, and either would do.
    if (group->GetDialogGroup()->GetKind() == TklDialogGroupKind::Relative) relative = group;
  }
  ASSERT_NE(relative, nullptr);
  DialogGroup* dialog = relative->GetDialogGroup();
  const int groups = design.GetDefinition()->GroupCount();
  while (dialog->FieldCount() > 0) dialog->FreeField(1);
  // The emptied group shows no dimensions at once but stays in the definition until
  // UpdateParametricParts drops it. After that call neither relative nor dialog is used again.
  EXPECT_EQ(relative->DimensionCount(), 0);
  design.UpdateParametricParts();
  EXPECT_EQ(design.GetDefinition()->GroupCount(), groups - 1);
  EXPECT_EQ(design.GetParametricPart(2)->RelativeDimensionGroupCount(), 1);
}

TEST(ParametricDesign, AGoneInnerPartTakesItsWrapperAndEveryGroupNamingIt) {
  ParameterDuctAssemblytyp design(BentChain());
  // The part is deleted from the inner design, behind the wrappers' back; the outer count and the
  // groups have to follow without an explicit update.
  design.GetDuctDesign()->DeletePart(3);
  ASSERT_EQ(design.PartCount(), 2);
  EXPECT_EQ(design.GetParametricPart(2)->RelativeDimensionGroupCount(), 1);
  for (const std::string& line : design.GetDefinition()->TextLines()) {
    // No group may still name the deleted part, nor be left with its element number set to 0.
    EXPECT_EQ(line.find("Element:3"), std::string::npos) << line;
    EXPECT_EQ(line.find("Element:0"), std::string::npos) << line;
  }
  // A wrapper that goes takes its inner part and its groups with it.
  design.DeletePart(1);
  EXPECT_EQ(design.GetDuctDesign()->PartCount(), 1);
  // The former part 2 is now part 1. Both its neighbours are gone, so its element group is the one
  // group left in the definition.
  EXPECT_EQ(design.GetParametricPart(1)->RelativeDimensionGroupCount(), 0);
  EXPECT_EQ(design.GetDefinition()->GroupCount(), 1);
}

TEST(ParametricDesign, TheReportNamesTheDesignAndItsDescription) {
  for (const std::string title : {"Riser", ""}) {
    ParameterDuctAssemblytyp design(BentChain());
    design.GetDefinition()->SetTitle(title);
    ReportLines report;
    design.WriteReport("> ", report);
    // Guards the reads of Lines[0] and Lines[1] below.
    ASSERT_GE(report.Lines.size(), 2u);
    EXPECT_EQ(report.Lines[0], "> Parametric Design");
    if (title.empty()) {
      // With an empty title the description line is left out altogether, not written with nothing
      // after it.
      EXPECT_EQ(report.Lines[1].find("Description"), std::string::npos);
    } else {
      EXPECT_EQ(report.Lines[1], "> Description: Riser");
    }
    int objects = 0;
    for (const std::string& line : report.Lines) objects += line.find("Object: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(objects, 3);
  }
}

// A design saved with a definition that offers part 1's length only.
class ParametricFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto chain = BentChain();
    TklView view;
    // The design and the definition share the stem chain: the tests pass just the .p6z path, and
    // the .k6p is found beside it. If saving fails here, the test body does not run.
    ASSERT_TRUE(chain->SaveToFile(view, folder.Path() / "chain.k6p"));
    // Written with plain line feeds and no blank line; saving gives CR LF and a blank line before
    // the group, as the comparisons below expect.
    WriteWholeFile(Path(), "Title:Chain\nGroup:ELEMENT Element:1\nField:Length\nField:Diameter\n");
  }
  std::string Path() const { return (folder.Path() / "chain.p6z").string(); }

  TemporaryFolder folder;
};

TEST_F(ParametricFileTest, AnEditedDimensionMovesThePartsAndKeepsTheDefinition) {
  ParameterDuctAssemblytyp design;
  ASSERT_TRUE(design.LoadDefinition(Path()));
  DialogType* definition = design.GetDefinition();
  const std::vector<std::string> lines = definition->TextLines();
  auto recorded = TklDesignCADStream::RecordEntities(
      [&design](TklCADStream& stream) { design.GetParametricPart(1)->DrawRepresentation(stream); });
  TklFloatDimensionEntity* length = FindDimension(recorded.get(), "Length");
  ASSERT_NE(length, nullptr);
  // Part 1 grows from 500 to 1000 along X, and the parts after it move by the same 500 without
  // changing shape: the end of part 3 goes from 900 to 1400.
  length->SetValue(1000);
  const Ductsetyp& inner = *design.GetDuctDesign();
  ExpectSameXYZ(inner.GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  ExpectSameXYZ(inner.GetCriterion(2)->GetAxisPoint(2), {1000, 400, 0});
  ExpectSameXYZ(inner.GetCriterion(3)->GetAxisPoint(2), {1400, 400, 300});
  // The definition read from the file is the one kept, field for field.
  EXPECT_EQ(design.GetDefinition(), definition);
  EXPECT_EQ(definition->TextLines(), lines);
  EXPECT_EQ(design.PartCount(), 3);
}

TEST_F(ParametricFileTest, RedrawingKeepsTheFieldsAndADeletedRowLeavesTheFile) {
  ParameterDuctAssemblytyp design;
  ASSERT_TRUE(design.LoadDefinition(Path()));
  ASSERT_EQ(CountFields(*design.GetDefinition()), 2);
  // Drawing looks up the fields to show them; repeating it must not add any, so the count stays at
  // 2.
  for (int k = 0; k < 3; ++k) {
    auto recorded = TklDesignCADStream::RecordEntities(
        [&design](TklCADStream& stream) { design.GetParametricPart(1)->DrawRepresentation(stream); });
    ASSERT_NE(FindDimension(recorded.get(), "Diameter"), nullptr);
  }
  EXPECT_EQ(CountFields(*design.GetDefinition()), 2);
  DuctDimensionGrouptyp* group = design.GetParametricPart(1)->GetElementDimensionGroup();
  ASSERT_EQ(group->DimensionCount(), 2);
  // Dimensions are numbered from 0, in the order of the file, so this removes Length and leaves
  // Diameter.
  design.DeleteDimension(group->GetDimension(0));
  EXPECT_EQ(group->DimensionCount(), 1);
  ASSERT_TRUE(design.SaveToFiles(Path()));
  EXPECT_EQ(ReadWholeFile(Path()), "Title:Chain\r\n\r\nGroup:ELEMENT Element:1\r\nField:Diameter\r\n");
  // The last field of a group takes the group with it.
  design.DeleteDimension(group->GetDimension(0));
  // The group went with its last field, so the wrapper is asked afresh and the old group pointer
  // is not used again.
  EXPECT_EQ(design.GetParametricPart(1)->GetElementDimensionGroup(), nullptr);
  ASSERT_TRUE(design.SaveToFiles(Path()));
  EXPECT_EQ(ReadWholeFile(Path()), "Title:Chain\r\n");
}

TEST_F(ParametricFileTest, AFailedLoadLeavesTheDesignAsItWas) {
  ParameterDuctAssemblytyp design;
  ASSERT_TRUE(design.LoadDefinition(Path()));
  const DialogType* definition = design.GetDefinition();
  const Ductsetyp* inner = design.GetDuctDesign();
  const std::string bad = (folder.Path() / "bad.p6z").string();
  // Gives the bad definition a good design beside it, so the failure can come from the definition
  // alone.
  std::filesystem::copy_file(folder.Path() / "chain.k6p", folder.Path() / "bad.k6p");
  WriteWholeFile(bad, "Title:Bad\nGroup:ELEMENT Element:9\n");
  const TklResult<> loaded = design.LoadDefinition(bad);
  EXPECT_FALSE(loaded);
  // The same pointers as before show that neither object was replaced, not even by an equal one.
  EXPECT_EQ(design.GetDefinition(), definition);
  EXPECT_EQ(design.GetDuctDesign(), inner);
  EXPECT_EQ(design.PartCount(), 3);
  EXPECT_EQ(loaded.Reason().Failure, TklLoadFailure::DamagedRecord);
  EXPECT_EQ(loaded.Reason().Line, 2);
  const auto fromBad = ParameterDuctAssemblytyp::LoadFromDefinitionFile(bad);
  ASSERT_FALSE(fromBad);
  EXPECT_EQ(fromBad.Reason().Failure, TklLoadFailure::DamagedRecord);
  EXPECT_EQ(fromBad.Reason().Line, 2);
  const std::string none = (folder.Path() / "none.p6z").string();
  const auto fromNone = ParameterDuctAssemblytyp::LoadFromDefinitionFile(none);
  ASSERT_FALSE(fromNone);
  EXPECT_EQ(fromNone.Reason().Failure, TklLoadFailure::CannotOpen);
  // The path passed in is none.p6z, but the failure names the design file expected beside it.
  EXPECT_EQ(fromNone.Reason().Subject, (folder.Path() / "none.k6p").string());
  // A good file replaces both.
  ASSERT_TRUE(design.LoadDefinition(Path()));
  EXPECT_EQ(design.GetDescription(), "Chain");
  EXPECT_EQ(design.PartCount(), 3);
}

}  // namespace
