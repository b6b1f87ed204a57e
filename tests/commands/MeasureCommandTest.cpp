/*
 * Checks pick sequences and the point-to-point measurement built on them. A sequence holds steps,
 * its command makes a step command for each, and a step writes its settings into the select
 * options that sit in the command's action set. The measurement tests feed hovers and clicks
 * straight into that action set, so the action set, the manager and the transcript together show
 * how far the command has come. A hover only moves the point of the running step, while a click
 * fixes it and goes on to the next step or ends the command.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelMeasureCommand.h"
#include "commands/selection/KelPrimitiveSelection.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelTranscript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the lines written while it is the current transcript.
class MeasureTranscript : public TqnTranscript {
 public:
  // Use one instance at a time: the destructor sets the current transcript to null and does not
  // bring back an earlier one.
  MeasureTranscript() { TqnTranscript::SetCurrent(this); }
  ~MeasureTranscript() override { TqnTranscript::SetCurrent(nullptr); }
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// Counts signals rather than changed values, so a setter that signals without a change is counted
// too.
struct OptionsChangeCounter : TklEventObject {
  int count = 0;
  void Heard(TklEventObject*, TklSIGArgs*) { ++count; }
};

TqmPointRec MeasurePoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

// As the CAD view reports a pick to the command's action: a hover or a click.
void FireMeasurePick(TklAction& action, const TqmPointRec& point, bool select, TklEntity* hit = nullptr,
                     std::uint8_t* handled = nullptr) {
  TklPointSelectActionEntityPacket packet;
  packet.SetAction(&action);
  packet.SetPickPoint(point);
  packet.SetBestHit(hit);
  if (select) {
    packet.FireSelect();
  } else {
    packet.FireHover();
  }
  // Read after the fire, so it holds what the handling of this one pick left behind.
  if (handled) *handled = packet.SecondFlag();
}

// The two steps differ in name, kind and filter, so a copy that mixed them up or repeated one
// would show.
std::unique_ptr<TklPrimitiveSelectionSequence> TwoPointSequence() {
  auto sequence = std::make_unique<TklPrimitiveSelectionSequence>();
  sequence->AddStep(std::make_unique<TklPrimitiveSelectionStep>("A", TklPrimitiveSelectionStep::kPoint, false, 1));
  sequence->AddStep(std::make_unique<TklPrimitiveSelectionStep>("B", TklPrimitiveSelectionStep::kLine, false, 2));
  return sequence;
}

TEST(PrimitiveSelection, ApplyToSetsWhatTheViewSnapsToAndWhereCandidatesComeFrom) {
  struct Case {
    std::uint8_t Kind;
    bool PointFlag;
    std::uint8_t Filter;
    std::uint8_t Mode;
    std::uint8_t Third;
  };
  // The mode depends on the kind, and the point flag matters only for kPoint: 3 without it, 2 with
  // it. Lines give 4, faces 8 and kNone 0, whatever the flag in these rows. The third option is
  // the filter cut to its low six bits: 0xFF becomes 0x3F, and 0x41 becomes 1.
  const Case cases[] = {
      {TklPrimitiveSelectionStep::kPoint, false, 1, 3, 1}, {TklPrimitiveSelectionStep::kPoint, true, 2, 2, 2},
      {TklPrimitiveSelectionStep::kLine, false, 4, 4, 4},  {TklPrimitiveSelectionStep::kLine, true, 8, 4, 8},
      {TklPrimitiveSelectionStep::kFace, false, 16, 8, 16}, {TklPrimitiveSelectionStep::kNone, false, 32, 0, 32},
      {TklPrimitiveSelectionStep::kPoint, false, 0xFF, 3, 0x3F}, {TklPrimitiveSelectionStep::kFace, true, 0x41, 8, 1},
  };
  for (const Case& c : cases) {
    // Mode 6 is the expected result of no row, so the mode check cannot pass on a value left from
    // the start.
    TklCADSelectOptions options(6, 1);
    OptionsChangeCounter changes;
    options.ConnectHandler(&changes, TklSignalKey(&options, TKL_OPERATION(TklEventObject, SignalChanged)),
                           TklHandler(&changes, TKL_OPERATION(OptionsChangeCounter, Heard)));
    TklPrimitiveSelectionStep step("Step", c.Kind, c.PointFlag, c.Filter);
    step.ApplyTo(options);
    EXPECT_EQ(options.Mode(), c.Mode) << int(c.Kind) << " " << c.PointFlag;
    EXPECT_EQ(options.ThirdOption(), c.Third) << int(c.Filter);
    // Each assignment signals, also on the next step.
    EXPECT_EQ(changes.count, 2);
    // The values are the same as before, so a setter that signalled only on a real change would
    // leave the count at 2.
    step.ApplyTo(options);
    EXPECT_EQ(changes.count, 4);
  }
}

TEST(PrimitiveSelection, ACloneOfASequenceCopiesEveryStepWhole) {
  auto sequence = TwoPointSequence();
  auto clone = sequence->Clone();
  ASSERT_EQ(clone->StepCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(clone->Step(i), sequence->Step(i));
    EXPECT_EQ(clone->Step(i)->Name(), sequence->Step(i)->Name());
    EXPECT_EQ(clone->Step(i)->StepKind(), sequence->Step(i)->StepKind());
    EXPECT_EQ(clone->Step(i)->PointFlag(), sequence->Step(i)->PointFlag());
    EXPECT_EQ(clone->Step(i)->CandidateFilter(), sequence->Step(i)->CandidateFilter());
  }
  // Contains goes by the address of the step: the clone has a step with equal contents, yet the
  // answer is false.
  EXPECT_FALSE(clone->Contains(sequence->Step(0)));
}

// With no step there is no child to become current, so the manager reports neither a current
// command nor an action. The display flag reads 1 here, against 0 while the measurement below
// waits for a pick.
TEST(PrimitiveSelection, ASequenceWithNoStepsNeverStartsAPick) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  auto* command = static_cast<TklPrimitiveSequenceCommand*>(manager->RunCommand(
      std::make_unique<TklPrimitiveSequenceCommand>(nullptr, std::make_unique<TklPrimitiveSelectionSequence>())));
  EXPECT_EQ(command->StepCount(), 0);
  EXPECT_TRUE(command->IsEmpty());
  EXPECT_EQ(manager->GetCurrentCommand(), nullptr);
  EXPECT_EQ(manager->GetFirstDisplayFlag(), 1);
  EXPECT_EQ(manager->GetCommandAction(), nullptr);
}

TEST(PrimitiveSelection, StepsAlreadyInTheSequenceAreNotAddedAgainButEachCallMakesAStepCommand) {
  // Declared before the command, which keeps its address, so that it is destroyed after it.
  TklCommand reference;
  TklPrimitiveSequenceCommand command(&reference, TwoPointSequence());
  EXPECT_EQ(command.Reference(), &reference);
  EXPECT_EQ(command.GetName(), "Select Entity");
  EXPECT_EQ(command.Sequence().StepCount(), 2);
  ASSERT_EQ(command.StepCount(), 2);
  // Only the first step runs at first.
  EXPECT_EQ(command.ChildCount(), 1);
  EXPECT_EQ(command.FirstChild(), command.StepAt(0));
  EXPECT_EQ(command.StepAt(0)->GetName(), "A");
  // This step already belongs to the sequence, so only the list of step commands grows, from 2 to
  // 3. Two step commands then share one step.
  TklPrimitiveStepCommand* again = command.AddStep(*command.Sequence().Step(1));
  EXPECT_EQ(command.Sequence().StepCount(), 2);
  EXPECT_EQ(command.StepCount(), 3);
  EXPECT_EQ(again->Step(), command.Sequence().Step(1));
  EXPECT_EQ(command.IndexOfStep(again), 2);
  const TklPrimitiveSelectionStep outside("C", TklPrimitiveSelectionStep::kFace, false, 8);
  // An unknown step is copied into the sequence first, and the new command points to that copy, so
  // it does not depend on the caller's object.
  TklPrimitiveStepCommand* added = command.AddStep(outside);
  EXPECT_EQ(command.Sequence().StepCount(), 3);
  EXPECT_NE(added->Step(), &outside);
  EXPECT_EQ(added->Step(), command.Sequence().Step(2));
  // A null sequence is accepted. A step command of another sequence command is looked up as -1.
  TklPrimitiveSequenceCommand other(nullptr, nullptr);
  EXPECT_EQ(other.IndexOfStep(again), -1);
}

TEST(PrimitiveSelection, TheViewReadsTheSequenceOptionsFromTheBoxAction) {
  TklPrimitiveSequenceCommand command(nullptr, TwoPointSequence());
  EXPECT_EQ(command.GetAction(), &command.ActionSet());
  EXPECT_TRUE(command.ActionSet().ContainsAction(&command.BoxAction()));
  EXPECT_EQ(command.ActionSet().ActiveChild(), &command.SelectOptions());
  // Step A is a kPoint step and would set mode 3. The 6 shows that it has not been applied, as no
  // manager runs this command.
  EXPECT_EQ(command.SelectOptions().Mode(), 6);
  EXPECT_EQ(command.SelectOptions().ThirdOption(), 1);
}

// The manager takes the address of design_ in the initializer list, so design_ has to be declared
// before manager_. The command belongs to the manager after RunCommand, and measure_ only points
// to it.
class PointPointMeasure : public ::testing::Test {
 protected:
  PointPointMeasure() : manager_(TklDesignManager::CreateFor(&design_)) {
    part_ = AddLinePart(design_, 0.0);
    manager_->AttachDesign(&design_);
    // Set before the command runs, so that the recorder is in place when the display flag is sent.
    manager_->SetCADSystem(&cad_);
    measure_ = static_cast<TklMeasurePointPointCommand*>(
        manager_->RunCommand(std::make_unique<TklMeasurePointPointCommand>(nullptr)));
  }

  TklAction& Action() { return measure_->ActionSet(); }

  MeasureTranscript transcript_;
  LineDesign design_;
  Partyp* part_ = nullptr;
  std::unique_ptr<TklDesignManager> manager_;
  RecordingCADSystem cad_;
  TklMeasurePointPointCommand* measure_ = nullptr;
};

TEST_F(PointPointMeasure, TheFirstPickSnapsToPointsInAllListsWithClicksThatSelectNothing) {
  ASSERT_EQ(manager_->GetCurrentCommand(), measure_->StepAt(0));
  EXPECT_EQ(measure_->GetName(), "Measurement");
  EXPECT_TRUE(measure_->IsEscapable());
  EXPECT_EQ(measure_->StepAt(0)->GetName(), "Select Point Measure From");
  EXPECT_EQ(measure_->StepAt(1)->GetName(), "Select Point Measure To");
  // These are the values of a kPoint step without the point flag and with filter 1, so here the
  // first step has been applied.
  EXPECT_EQ(measure_->SelectOptions().Mode(), 3);
  EXPECT_EQ(measure_->SelectOptions().ThirdOption(), 1);
  EXPECT_EQ(manager_->GetCommandAction(), &measure_->ActionSet());
  EXPECT_EQ(manager_->GetFirstDisplayFlag(), 0);
  EXPECT_EQ(cad_.firstFlag, 0);
  std::string path;
  ASSERT_TRUE(manager_->GetPathText(measure_->StepAt(0), path));
  EXPECT_EQ(path, "Measurement > Select Point Measure From");
}

TEST_F(PointPointMeasure, TheToPointFollowsTheMouseAndTheReportIsWrittenOnceWhenTheSecondPointIsPicked) {
  std::uint8_t handled = 0;
  // Before any click the from point already follows the mouse; the click below replaces 9, 9, 9
  // with the final point.
  FireMeasurePick(Action(), MeasurePoint(9, 9, 9), false, nullptr, &handled);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(measure_->FromPoint().X, 9);
  TklEntity* partEntity = manager_->FindPartEntity(part_);
  FireMeasurePick(Action(), MeasurePoint(1, 2, 3), true, partEntity, &handled);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(measure_->FromEntity(), partEntity);
  ASSERT_EQ(manager_->GetCurrentCommand(), measure_->StepAt(1));
  // The rubber band runs from the first point.
  TklLineAction* line = measure_->ActionSet().FindByClass<TklLineAction>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsEnabled());
  EXPECT_EQ(line->GetAnchorPoint().X, 1);
  EXPECT_EQ(line->GetAnchorPoint().Z, 3);

  // Now the second step runs, so hovers move the to point and must leave the from point at 1, 2.
  for (const TqmPointRec& mouse : {MeasurePoint(5, 5, 3), MeasurePoint(4, 6, 3)}) {
    FireMeasurePick(Action(), mouse, false);
    EXPECT_EQ(measure_->ToPoint().X, mouse.X);
    EXPECT_EQ(measure_->ToPoint().Y, mouse.Y);
    EXPECT_EQ(measure_->FromPoint().X, 1);
    EXPECT_EQ(measure_->FromPoint().Y, 2);
  }
  EXPECT_TRUE(transcript_.lines.empty());

  // The last hover was at this same point and wrote nothing, so the report comes from the click.
  // From 1, 2, 3 to 4, 6, 3 the delta is 3, 4, 0 and the length is the root of 9 + 16, which is 5.
  FireMeasurePick(Action(), MeasurePoint(4, 6, 3), true);
  EXPECT_TRUE(measure_->IsComplete());
  EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
  // The second click had no hit, and the entity of the first click is not carried over to this
  // end.
  EXPECT_EQ(measure_->ToEntity(), nullptr);
  EXPECT_DOUBLE_EQ(measure_->MeasuredLine().Length, 5.0);
  EXPECT_EQ(transcript_.lines, (std::vector<std::string>{"Measurement", "Point: 1.0000, 2.0000, 3.0000",
                                                          "Point: 4.0000, 6.0000, 3.0000", "Length: 5.0000",
                                                          "Delta: 3.0000, 4.0000, 0.0000"}));
}

TEST_F(PointPointMeasure, EscapeEndsTheMeasurementWithoutAReport) {
  // Escape is tried with one point already picked: it ends the whole measurement and does not step
  // back to the first pick.
  FireMeasurePick(Action(), MeasurePoint(1, 2, 3), true);
  ASSERT_EQ(manager_->GetCurrentCommand(), measure_->StepAt(1));
  EXPECT_TRUE(manager_->Escape());
  EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
  EXPECT_TRUE(transcript_.lines.empty());
}

}  // namespace
