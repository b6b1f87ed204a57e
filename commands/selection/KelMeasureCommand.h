#pragma once
// Measurements picked in the view: a primitive selection sequence whose
// result goes to the transcript. The point-to-point measurement picks two
// points, with a rubber-band line from the first to the mouse during the
// second pick.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/selection/KelPrimitiveSelection.h"
#include "foundation/KelLine.h"

#include <memory>

class TklEntity;
class TklLineAction;

class TklMeasurementCommand : public TklPrimitiveSequenceCommand {
 public:
  TklMeasurementCommand(TklCommand* reference, std::unique_ptr<TklPrimitiveSelectionSequence> sequence,
                        bool buildSteps = true);
  ~TklMeasurementCommand() override;

  // The rubber-band line; none once it has joined the action set, which
  // then owns it.
  TklLineAction* LineAction() const { return lineAction_; }
  // Writes the measurement; nothing here.
  virtual void Report() {}

 protected:
  // The line joins the sequence's action set, anchored at the point.
  void ShowLineFrom(const TqmPointRec& anchor);

 private:
  TklLineAction* lineAction_ = nullptr;
  std::unique_ptr<TklLineAction> ownLine_;
};

class TklMeasurePointPointCommand : public TklMeasurementCommand {
 public:
  explicit TklMeasurePointPointCommand(TklCommand* reference);
  ~TklMeasurePointPointCommand() override;

  TqmPointRec FromPoint() const { return from_; }
  TqmPointRec ToPoint() const { return to_; }
  // The entities under the two picks; none when nothing was hit, or once
  // the entity is gone.
  TklEntity* FromEntity() const { return entities_[0]; }
  TklEntity* ToEntity() const { return entities_[1]; }
  // From the from point to the to point.
  TqmLineRec MeasuredLine() const;

  bool StepPointSelected(TklPrimitiveStepCommand* command, int index, TklSelectEntityPacket* packet) override;
  bool StepPointHovered(TklPrimitiveStepCommand* command, int index, TklSelectEntityPacket* packet) override;
  void StepActivated(TklPrimitiveStepCommand* command, int index) override;
  // "Measurement", then both points, the length and the delta, one a line.
  void Report() override;
  virtual void HandlePickedEntityDestroyed(TklEventObject* sender, TklSIGArgs* args);

 private:
  void SetPickedEntity(int index, TklEntity* entity);

  TklEntity* entities_[2] = {nullptr, nullptr};
  TqmPointRec from_ = TqmPointRec().Make(0, 0, 0);
  TqmPointRec to_ = TqmPointRec().Make(0, 0, 0);
};
