/*
 * Drives the edit commands of a duct design manager and checks what they show, change or refuse.
 * Most tests share a fixture with one chain of three parts, its manager and a selection. A command
 * that asks something opens a modal form, so a test queues the answer with TklPlatformModalDriver
 * before it calls the command and reads what the form showed afterwards. Some tests change
 * settings that outlive them, such as the length unit, the number of weld passes, the update time
 * limit and the lobster probe, so these keep the old value and put it back.
 */
#include "DuctTestSupport.h"
#include "common/WeldFixtureDesigns.h"
#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/KelManagedCommands.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "drawing/KelView.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "model/KestParts.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelTextInputDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Angles are stored in radians and the tests speak in degrees: multiply by this on the way in,
// divide on the way out.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Answers the next number dialog with the value (or Cancel) and keeps what
// it showed.
struct NumberSeen {
  // Shared by the hook and the test, so it can still be read once the dialog is gone. A value of
  // -1 means that no number dialog has opened yet.
  std::string title;
  double value = -1;
};
// Call this before the command that opens the dialog. The hook captures its arguments by value,
// because it runs after this function has returned.
std::shared_ptr<NumberSeen> AnswerNumber(double answer, bool ok = true) {
  auto seen = std::make_shared<NumberSeen>();
  TklPlatformModalDriver::DriveNextForm([seen, answer, ok](TklPlatformForm& form) {
    // The cast to a reference throws std::bad_cast if the next form is some other one, so a wrong
    // dialog can't pass for the number dialog.
    auto& dialog = dynamic_cast<TNumericInputDlg&>(form);
    seen->title = dialog.Caption();
    // The starting value has to be read before SetValue replaces it.
    seen->value = dialog.GetValue();
    dialog.SetValue(answer);
    (ok ? dialog.OKButton() : dialog.CancelButton())->Click();
  });
  return seen;
}

// A duct part that notes in a shared log each representation it is asked
// to show.
class LoggingDuctPart : public DuctPartyp {
 public:
  // Only the address of the log is kept, so the log has to outlive the part.
  LoggingDuctPart(std::vector<std::pair<int, int>>& log, int label) : log_(&log), label_(label) {}
  bool ShowRepresentation(int i) override {
    // Logged before the base class acts, so a request counts whatever the base class returns.
    log_->emplace_back(label_, i);
    return DuctPartyp::ShowRepresentation(i);
  }

 private:
  std::vector<std::pair<int, int>>* log_;
  int label_;
};

// Gives the first condition of that name, or nullptr if there is none, which callers check before
// they use it.
TklCondition* ConditionNamed(TklDesignManager& manager, const std::string& name) {
  TklConditions& conditions = *manager.GetConditions();
  for (int i = 0; i < conditions.Count(); ++i)
    if (conditions.GetCondition(i)->Name() == name) return conditions.GetCondition(i);
  return nullptr;
}

// The ends the lobster probe was last asked about, by part ID.
std::vector<std::pair<int, int>>& ProbedEnds() {
  // A static inside a function, because the probe is installed as a plain function pointer and
  // can't carry a log of its own. The pairs pile up until a test clears them.
  static std::vector<std::pair<int, int>> probed;
  return probed;
}

// Accepts whatever pair it is given, so a false condition in the lobster test comes from the
// selection and not from the geometry of the parts.
bool AcceptingProbe(Ductsetyp&, CritereonTyp& first, CritereonTyp& second) {
  ProbedEnds().emplace_back(first.GetID(), second.GetID());
  return true;
}

}  // namespace

// An elbow chain of three linked parts, parts 1 and 2 selected.
class DuctEditsTest : public ::testing::Test {
 protected:
  DuctEditsTest() {
    WeldFixtureChain(*design_, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
    manager_ = TklDuctDesignManager::Make(0);
    manager_->AttachDesign(design_.get());
    // Three different steps: the smallest of the selected ones, 5, is not on the first part, and
    // part 3 shows whether an unselected part was touched.
    Part(1)->SetAngleStep(10 * kDegree);
    Part(2)->SetAngleStep(5 * kDegree);
    Part(3)->SetAngleStep(20 * kDegree);
    Select({1, 2});
  }
  ~DuctEditsTest() override {
    // Drops answers that no form has used, so that they can't reach a form of the next test.
    TklPlatformModalDriver::Clear();
    // The manager was given a raw pointer to the design, so it goes before the design does.
    manager_.reset();
  }
  // Part indexes start at 1.
  DuctPartyp* Part(int i) const { return design_->GetDuctPart(i); }
  // Replaces the whole selection, keeping the order of the ids; an empty list selects nothing.
  void Select(const std::vector<int>& ids) {
    TklParts parts;
    for (int i : ids) parts.AddPart(Part(i));
    manager_->SetSelectedParts(parts);
  }
  double StepDegrees(int i) const { return Part(i)->GetAngleStep() / kDegree; }

  std::unique_ptr<Ductsetyp> design_ = std::make_unique<Ductsetyp>();
  std::unique_ptr<TklDuctDesignManager> manager_;
};

TEST_F(DuctEditsTest, TheSelectedNetAngleStartsAtTheSmallestAndSetsEverySelectedPart) {
  auto seen = AnswerNumber(7.5);
  manager_->EditNetAngle(false);
  EXPECT_EQ(seen->title, "Edit Selected Parts Net Angle");
  // The smaller of the selected steps 10 and 5; the 20 of part 3 would not show up here as it is
  // larger anyway, so the check after the edit covers that part.
  EXPECT_NEAR(seen->value, 5, 1e-9);
  EXPECT_NEAR(StepDegrees(1), 7.5, 1e-9);
  EXPECT_NEAR(StepDegrees(2), 7.5, 1e-9);
  EXPECT_NEAR(StepDegrees(3), 20, 1e-9);
}

TEST_F(DuctEditsTest, ANetAngleNotAboveZeroSaysInvalidInputAndChangesNothing) {
  // Zero is the boundary: it is refused just as a negative number is.
  for (double entered : {0.0, -3.0}) {
    AnswerNumber(entered);
    // Hooks are queued in the order the forms open, first the number dialog and then the message
    // about it.
    auto text = NextMessageText();
    manager_->EditNetAngle(false);
    EXPECT_NE(text->find("Invalid input."), std::string::npos) << entered << *text;
    EXPECT_NEAR(StepDegrees(1), 10, 1e-9);
    EXPECT_NEAR(StepDegrees(2), 5, 1e-9);
  }
  // 30 would be a valid angle, so it is Cancel alone that keeps the step at 10.
  AnswerNumber(30, false);
  manager_->EditNetAngle(false);
  EXPECT_NEAR(StepDegrees(1), 10, 1e-9);
}

TEST_F(DuctEditsTest, TheDesignNetAngleOfASinglePartDesignStartsAtItsStep) {
  Ductsetyp single;
  single.AddPart(WeldFixturePart({0, 0, 0}, {0, 0, 500}, 100));
  single.GetDuctPart(1)->SetAngleStep(12 * kDegree);
  auto manager = TklDuctDesignManager::Make(0);
  // No part is selected in this manager: the true passed to EditNetAngle makes it work on the
  // design instead of the selection.
  manager->AttachDesign(&single);
  auto seen = AnswerNumber(6);
  manager->EditNetAngle(true);
  EXPECT_EQ(seen->title, "Edit Design Net Angles");
  EXPECT_NEAR(seen->value, 12, 1e-9);
  EXPECT_NEAR(single.GetDuctPart(1)->GetAngleStep() / kDegree, 6, 1e-9);
}

TEST_F(DuctEditsTest, TheZAngleOfTwoPartsStartsAtZeroAndSetsBoth) {
  // With 40 on one of the two parts, a start at 0 shows that several parts don't take their
  // starting value from the first.
  Part(1)->SetAxisAngle(40 * kDegree);
  auto seen = AnswerNumber(25);
  manager_->EditSelectedZAngle();
  EXPECT_EQ(seen->title, "Edit Z-Angle");
  EXPECT_NEAR(seen->value, 0, 1e-9);
  EXPECT_NEAR(Part(1)->GetAxisAngle() / kDegree, 25, 1e-9);
  EXPECT_NEAR(Part(2)->GetAxisAngle() / kDegree, 25, 1e-9);
  // A single part does start at its own angle, the 25 set just above. Cancelling with 0 entered
  // then has to leave that 25 alone.
  Select({1});
  seen = AnswerNumber(0, false);
  manager_->EditSelectedZAngle();
  EXPECT_NEAR(seen->value, 25, 1e-9);
  EXPECT_NEAR(Part(1)->GetAxisAngle() / kDegree, 25, 1e-9);
}

// The Z angle applies to duct parts, so it waits for ducts to be selected.
TEST_F(DuctEditsTest, TheZAngleOperationFollowsTheDuctsSelectedCondition) {
  TklOperation* zAngle = OperationNamed(*manager_, "EditSelectedZAngle");
  ASSERT_NE(zAngle, nullptr);
  EXPECT_EQ(zAngle->GetCondition(), ConditionNamed(*manager_, "SelectAnyDuctsSelected"));
  // Two missing conditions would compare equal as null pointers, so the line above is not enough
  // by itself.
  EXPECT_NE(zAngle->GetCondition(), nullptr);
}

TEST_F(DuctEditsTest, TheNameDialogRenamesTheSinglePartOnOKOnly) {
  Select({2});
  const std::string before = Part(2)->GetName();
  // Cancel comes first: it leaves the old name in place, so the OK round can expect the same
  // starting text.
  for (const bool ok : {false, true}) {
    auto shown = std::make_shared<std::string>();
    TklPlatformModalDriver::DriveNextForm([shown, ok](TklPlatformForm& form) {
      auto& dialog = dynamic_cast<TTextInputDlg&>(form);
      *shown = dialog.Caption() + "|" + dialog.GetPrompt() + "|" + dialog.GetInputText();
      dialog.SetInputText("Branch");
      dynamic_cast<TklPlatformButton*>(form.FindComponent(ok ? "OKButton" : "CancelBtn"))->Click();
    });
    manager_->EditSelectedName();
    // Caption, prompt and starting text were joined with bars in the hook, so one comparison
    // covers the three.
    EXPECT_EQ(*shown, "Edit Object Name|Name|" + before);
    EXPECT_EQ(Part(2)->GetName(), ok ? "Branch" : before);
  }
}

TEST_F(DuctEditsTest, CopyingTheSelectedPartsPutsADesignOfThemAloneOnTheClipboard) {
  Select({2});
  TklView view;
  ASSERT_TRUE(manager_->Clipboard().CopySelectedToClipboard(view));
  Ductsetyp pasted;
  ASSERT_TRUE(pasted.PasteFromClipboard(view));
  ASSERT_EQ(pasted.PartCount(), 1);
  // The pasted part is looked up by the ID of the source part, so the copy has to carry its ID
  // through the clipboard.
  EXPECT_NE(pasted.PartWithID(Part(2)->GetID()), nullptr);
}

TEST_F(DuctEditsTest, RematchDesignRunsByNameAndTheHandlersAskNothingWithoutADesign) {
  TklOperation* rematch = OperationNamed(*manager_, "RematchDesign");
  ASSERT_NE(rematch, nullptr);
  rematch->Execute();
  EXPECT_EQ(design_->PartCount(), 3);
  // Without a design the handlers do nothing.
  auto empty = TklDuctDesignManager::Make(0);
  // This manager never had AttachDesign called, and each handler is called directly, without going
  // through an operation and its condition.
  empty->RematchWholeDesign();
  empty->EditNetAngle(true);
  empty->EditSelectedZAngle();
  empty->EditSelectedName();
  empty->RunWeldAll();
  empty->WeldSelectedParts();
  empty->OutlineDesign();
  empty->OutlineSelectedParts();
  empty->CreateTwinWall();
  EXPECT_EQ(empty->StartOffsetPart(), nullptr);
  EXPECT_FALSE(ConditionNamed(*empty, "canCreateLobster")->Evaluate());
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(DuctEditsTest, TwinWallAddsCopiesGrownByFiftyMillimetresInTheCurrentUnit) {
  TklUnitGlobalVariable* unit = TklUnits::GlobalLengthUnit();
  // The length unit is global, so the value found here is put back after the loop.
  TklUnit* before = unit->Value();
  std::vector<double> growth;
  for (TklUnit* chosen : {TklUnits::MillimetreUnit(), TklUnits::InchUnit()}) {
    Ductsetyp design;
    WeldFixtureChain(design, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
    auto manager = TklDuctDesignManager::Make(0);
    manager->AttachDesign(&design);
    TklParts selected;
    for (int i : {1, 2}) selected.AddPart(design.GetPart(i));
    manager->SetSelectedParts(selected);
    // Set after the chain is built: the diameters stay at the number 100 in both rounds, and only
    // the growth depends on the unit.
    unit->SetValue(chosen);
    manager->CreateTwinWall();
    // Three parts and a copy of each of the two selected ones make five, with the copies added at
    // indexes 4 and 5.
    ASSERT_EQ(design.PartCount(), 5);
    for (int i : {1, 2, 3}) EXPECT_NEAR(design.GetDuctPart(i)->Diameter(0), 100, 1e-9);
    for (int i : {4, 5}) {
      EXPECT_GT(design.GetPart(i)->GetID(), 3);
      EXPECT_NEAR(design.GetDuctPart(i)->Diameter(0), design.GetDuctPart(i)->Diameter(1), 1e-9);
    }
    growth.push_back(design.GetDuctPart(4)->Diameter(0) - 100);
  }
  unit->SetValue(before);
  // The section grows by fifty millimetres; an inch is 25.4 of them.
  EXPECT_NEAR(growth[0], 50, 1e-9);
  // In inches the growth is 50 / 25.4, about 1.97, so the copy measures about 101.97 instead of
  // 150.
  EXPECT_NEAR(growth[1], 50 / 25.4, 1e-9);
}

TEST_F(DuctEditsTest, OffsetPartIsEnabledByTheLinkToTheRestAndOffsetsTheSingleSelectedPart) {
  TklOperation* offset = OperationNamed(*manager_, "OffsetPart");
  ASSERT_NE(offset, nullptr);
  ASSERT_NE(offset->GetCondition(), nullptr);
  EXPECT_EQ(offset->GetCondition()->Name(), "selectedLinkedToRemainingParts");
  EXPECT_EQ(manager_->StartOffsetPart(), nullptr);  // two parts selected
  Select({2});
  // The cast turns a command of another type into nullptr, so the check below covers both the type
  // and a command that never started.
  auto* command = dynamic_cast<TklPartOffsetPointSelectCommand*>(manager_->StartOffsetPart());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetDragPart(), Part(2));
}

TEST_F(DuctEditsTest, AnExplicitWeldRunsAfterASlowWeldTakesNoSnapshotAndOnlyTheAutomaticUpdateIsSkipped) {
  TklIntegerGlobalVariable* limit = TklDesignManager::UpdateTimeLimitSetting();
  // Puts the limit back from its destructor, so that an ASSERT that leaves the test early restores
  // it too. The old value is read before the limit is set to 100.
  struct Restore {
    TklIntegerGlobalVariable* setting;
    std::int32_t value;
    ~Restore() { setting->SetValue(value); }
  } restore{limit, limit->Value()};
  limit->SetValue(100);
  // Every reading of the clock is a second later: each weld is slow.
  std::int64_t now = 0;
  Ductsetyp design;
  WeldFixtureChain(design, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  // The clock is a lambda that adds 1000 at each reading, so two readings are at least 1000 apart,
  // well over the limit of 100. It holds a reference to now, which therefore has to outlive the
  // manager.
  auto manager = TklDuctDesignManager::Make(TklDesignManager::kUndoOption, [&now] { return now += 1000; });
  manager->AttachDesign(&design);
  const auto shows = [&design](int representation) {
    for (int i = 1; i <= design.PartCount(); ++i)
      if (design.GetDuctPart(i)->GetShownRepresentationIndex() != representation) return false;
    return true;
  };
  manager->RunWeldAll();
  ASSERT_TRUE(shows(DuctPartyp::kSolid));
  ASSERT_TRUE(manager->UpdateStopwatch().IsOverLimit());
  // Outlines make the next weld visible: parts still outlined were skipped, solid ones were welded
  // again.
  design.OutlineAll();
  manager->TimedUpdate();  // the automatic re-weld gives up
  EXPECT_TRUE(shows(DuctPartyp::kOutline));
  manager->RunWeldAll();  // the explicit one does not
  EXPECT_TRUE(shows(DuctPartyp::kSolid));
  // The manager was made with the undo option, so the absence of an undo step comes from the weld
  // itself.
  EXPECT_FALSE(manager->CanUndo());
}

TEST(DuctWeldAll, WeldsEveryPartOnceOrASecondTimeInReverseOrder) {
  TklIntegerGlobalVariable* passes =
      dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Duct_Passes"));
  ASSERT_NE(passes, nullptr);
  const std::int32_t before = passes->Value();
  using Log = std::vector<std::pair<int, int>>;
  struct Case {
    int passes;
    Log shown;
  };
  // Each pair is a part label and the representation asked for. One pass runs 1, 2, 3; two passes
  // run 1, 2, 3 and then 3, 2, 1, so part 3 comes twice in a row.
  for (const Case& c : {Case{1, {{1, 3}, {2, 3}, {3, 3}}}, Case{2, {{1, 3}, {2, 3}, {3, 3}, {3, 3}, {2, 3}, {1, 3}}}}) {
    passes->SetValue(c.passes);
    // Declared before the design, whose parts write to it through a pointer.
    Log log;
    Ductsetyp design;
    const std::vector<TqmXYZArray> points{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}};
    for (int k = 1; k <= 3; ++k) {
      // Built by hand, because the log needs parts of the logging class in the design.
      auto part = std::make_unique<LoggingDuctPart>(log, k);
      part->AddNode(0.0);
      part->AddNode(1.0);
      const TqmXYZArray& start = points[static_cast<std::size_t>(k - 1)];
      const TqmXYZArray& finish = points[static_cast<std::size_t>(k)];
      part->GetConduit().SetAxisPoints({start, finish, finish});
      part->SetDiameter(0, 100);
      part->SetDiameter(1, 100);
      const int index = design.AddPart(std::move(part));
      if (k > 1) {
        // Joins the finish of the previous part to the start of this one, which lie at the same
        // point; false is the result expected here.
        ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
      }
    }
    auto manager = TklDuctDesignManager::Make(0);
    manager->AttachDesign(&design);
    // Requests made while the design was built and attached are dropped, so the log holds those of
    // the weld alone.
    log.clear();
    TklOperation* weldAll = OperationNamed(*manager, "WeldAll");
    ASSERT_NE(weldAll, nullptr);
    weldAll->Execute();
    EXPECT_EQ(log, c.shown) << c.passes;
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(design.GetDuctPart(k)->IsWelded()) << c.passes << " " << k;
  }
  passes->SetValue(before);
}

TEST_F(DuctEditsTest, ALobsterNeedsExactlyTwoSelectedPartsThatTheProbeAccepts) {
  TklCondition* canCreate = ConditionNamed(*manager_, "canCreateLobster");
  ASSERT_NE(canCreate, nullptr);
  EXPECT_EQ(canCreate->Description(), "Can create lobster.");
  // The probe is static and shared by all managers, so the one found here is put back at the end.
  const TklDuctDesignManager::LobsterProbe before = TklDuctDesignManager::GetLobsterProbe();
  // Without a lobster bend to build nothing can be made.
  TklDuctDesignManager::SetLobsterProbe(nullptr);
  // Parts 1 and 2 are still selected by the fixture, so only the missing probe can make this
  // false.
  EXPECT_FALSE(canCreate->Evaluate());
  TklDuctDesignManager::SetLobsterProbe(&AcceptingProbe);
  struct Case {
    std::vector<int> selected;
    bool can;
  };
  // The case {3, 1} shows that the order of selection counts: the probe has to see part 3 first,
  // not the lower index.
  for (const Case& c : {Case{{}, false}, Case{{1}, false}, Case{{1, 2}, true}, Case{{3, 1}, true},
                        Case{{1, 2, 3}, false}}) {
    Select(c.selected);
    // Without this the pairs of earlier cases would still be in the list compared below.
    ProbedEnds().clear();
    EXPECT_EQ(canCreate->Evaluate(), c.can) << c.selected.size();
    // The probe is asked only about two parts, the first selected as the
    // first end.
    const std::vector<std::pair<int, int>> expected =
        c.can ? std::vector<std::pair<int, int>>{{Part(c.selected[0])->GetID(), Part(c.selected[1])->GetID()}}
              : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(ProbedEnds(), expected);
  }
  TklDuctDesignManager::SetLobsterProbe(before);
}
