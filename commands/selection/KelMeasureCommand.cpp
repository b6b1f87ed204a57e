/*
 * Runs a two-step point pick and writes the distance between the points to the transcript.
 * Hovering and selecting both write the two stored points, while selecting also records the entity
 * that was hit. Activating the second step shows a line anchored at the first point, and selecting
 * the second point triggers the report. Picked entities are watched for destruction, so the stored
 * pointers do not outlive them.
 */
#include "commands/selection/KelMeasureCommand.h"

#include "commands/actions/KelMarkerActions.h"
#include "commands/KelViewCommandTexts.h"
#include "drawing/KelEntity.h"
#include "foundation/KelConverter.h"
#include "foundation/KelTranscript.h"

#include <utility>

namespace {

using Texts = TklViewCommandTexts;

constexpr int kMeasureDecimals = 4;

std::string MeasureNumber(double value) { return TklFloatConverter::FloatToFixedText(kMeasureDecimals, value); }

std::string MeasureTriple(double x, double y, double z) {
  return MeasureNumber(x) + ", " + MeasureNumber(y) + ", " + MeasureNumber(z);
}

std::unique_ptr<TklPrimitiveSelectionSequence> PointPointSequence() {
  auto sequence = std::make_unique<TklPrimitiveSelectionSequence>();
  for (Texts::Key name : {Texts::SelectPointMeasureFrom, Texts::SelectPointMeasureTo}) {
    sequence->AddStep(
        std::make_unique<TklPrimitiveSelectionStep>(Texts::Wording(name), TklPrimitiveSelectionStep::kPoint, false, 1));
  }
  return sequence;
}

}  // namespace

// --- TklMeasurementCommand

TklMeasurementCommand::TklMeasurementCommand(TklCommand* reference,
                                             std::unique_ptr<TklPrimitiveSelectionSequence> sequence, bool buildSteps)
    : TklPrimitiveSequenceCommand(reference, std::move(sequence), false), ownLine_(std::make_unique<TklLineAction>()) {
  lineAction_ = ownLine_.get();
  SetName(Texts::Wording(Texts::Measurement));
  SetEscapable(true);
  if (buildSteps) BuildSteps();
}

TklMeasurementCommand::~TklMeasurementCommand() = default;

// Works once: releasing the line empties ownLine_, so later calls return at the check. The anchor
// is set before the action set takes the line over.
void TklMeasurementCommand::ShowLineFrom(const TqmPointRec& anchor) {
  if (!ownLine_) return;
  ownLine_->BroadcastAnchorPoint(anchor);
  ActionSet().AddAction(ownLine_.release());
}

// --- TklMeasurePointPointCommand

TklMeasurePointPointCommand::TklMeasurePointPointCommand(TklCommand* reference)
    : TklMeasurementCommand(reference, PointPointSequence(), false) {
  // Virtual calls made while the base constructor runs would not reach this class's overrides, so
  // the base is told to skip BuildSteps and it runs here.
  BuildSteps();
}

// Drops the destruction watches, so an entity that outlives the command does not call back into
// it. With one entity in both slots, the second call disconnects it.
TklMeasurePointPointCommand::~TklMeasurePointPointCommand() {
  SetPickedEntity(0, nullptr);
  SetPickedEntity(1, nullptr);
}

void TklMeasurePointPointCommand::SetPickedEntity(int index, TklEntity* entity) {
  TklEntity*& slot = entities_[index];
  if (slot == entity) return;
  const TklHandler handler(this, TKL_OPERATION(TklMeasurePointPointCommand, HandlePickedEntityDestroyed));
  // The same entity may be under both picks: stop watching only when neither holds it.
  TklEntity* old = slot;
  slot = entity;
  if (old && old != entities_[1 - index]) old->DisconnectDestroyed(this, handler);
  if (entity && entity != entities_[1 - index]) entity->ConnectDestroyed(this, handler);
}

// Both slots are compared because one entity may fill both.
void TklMeasurePointPointCommand::HandlePickedEntityDestroyed(TklEventObject* sender, TklSIGArgs*) {
  for (TklEntity*& entity : entities_) {
    if (entity == sender) entity = nullptr;
  }
}

TqmLineRec TklMeasurePointPointCommand::MeasuredLine() const { return TqmLineRec().MakeFromPoints(from_, to_); }

// Overwrites the same fields as a selection, so MeasuredLine follows the mouse before the pick is
// final.
bool TklMeasurePointPointCommand::StepPointHovered(TklPrimitiveStepCommand*, int index, TklSelectEntityPacket* packet) {
  if (index == 0) from_ = packet->GetPickPoint();
  if (index == 1) to_ = packet->GetPickPoint();
  return true;
}

bool TklMeasurePointPointCommand::StepPointSelected(TklPrimitiveStepCommand*, int index,
                                                    TklSelectEntityPacket* packet) {
  // Guards the two-element entities_ array against other indexes.
  if (index != 0 && index != 1) return true;
  SetPickedEntity(index, packet->BestHit());
  if (index == 0) {
    from_ = packet->GetPickPoint();
  } else {
    to_ = packet->GetPickPoint();
    Report();
  }
  return true;
}

void TklMeasurePointPointCommand::StepActivated(TklPrimitiveStepCommand*, int index) {
  // By the second step from_ holds the selected first point, which hovering at index 1 leaves
  // alone.
  if (index == 1) ShowLineFrom(from_);
}

// Without a transcript nothing is written. From (1, 2, 0) to (4, 6, 0) the length is 5 and the
// delta 3, 4, 0.
void TklMeasurePointPointCommand::Report() {
  TqnTranscript* transcript = CurrentTranscript();
  if (!transcript) return;
  const TqmLineRec line = MeasuredLine();
  // The picked points themselves, not the line's end rebuilt from its direction.
  const TqmPointRec start = from_;
  const TqmPointRec end = to_;
  const std::string point = Texts::Wording(Texts::Point);
  transcript->WriteLine(Texts::Wording(Texts::Measurement));
  transcript->WriteLine(point + ": " + MeasureTriple(start.X, start.Y, start.Z));
  transcript->WriteLine(point + ": " + MeasureTriple(end.X, end.Y, end.Z));
  transcript->WriteLine(Texts::Wording(Texts::Length) + ": " + MeasureNumber(line.Length));
  transcript->WriteLine(Texts::Wording(Texts::Delta) + ": " + MeasureTriple(end.X - start.X, end.Y - start.Y, end.Z - start.Z));
  transcript->Flush();
}
