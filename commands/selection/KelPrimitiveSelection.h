#pragma once
// Primitive selection sequences: an ordered series of picks of points,
// lines or faces in a CAD view, each with its prompt and with what the view
// may snap to. A sequence command makes one step command per pick and runs
// them one after the other, handing each picked and hovered point to hooks
// that subclasses fill.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelManagedCommands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklActionSet;
class TklBoxAction;
class TklCADSelectOptions;
class TklPrimitiveSequenceCommand;

class TklPrimitiveSelectionStep : public TklEventObject {
 public:
  enum Kind : std::uint8_t { kPoint = 0, kLine = 1, kFace = 2, kNone = 3 };

  TklPrimitiveSelectionStep() = default;
  // The filter names the candidate lists (1 or 32 all, 2 displayed,
  // 4 selectable, 8 selected, 16 extra); its low six bits count.
  TklPrimitiveSelectionStep(std::string name, std::uint8_t kind, bool pointFlag, std::uint8_t candidateFilter);

  std::unique_ptr<TklPrimitiveSelectionStep> Clone() const;
  // Copies everything, the candidate filter too.
  void Assign(const TklPrimitiveSelectionStep& step);
  // What the view may snap to (first option byte: 3 for a point step without
  // its flag, 2 with it, 4 a line, 8 a face, 0 for none) and where the
  // candidates come from (third option byte: the filter's low six bits).
  void ApplyTo(TklCADSelectOptions& options) const;

  const std::string& Name() const { return name_; }
  std::uint8_t StepKind() const { return kind_; }
  bool PointFlag() const { return pointFlag_; }
  std::uint8_t CandidateFilter() const { return filter_; }

 private:
  std::string name_;
  std::uint8_t kind_ = kPoint;
  bool pointFlag_ = false;
  std::uint8_t filter_ = 0;
};

// Owns its steps.
class TklPrimitiveSelectionSequence : public TklEventObject {
 public:
  std::unique_ptr<TklPrimitiveSelectionSequence> Clone() const;
  // Appends a clone of each of the other's steps.
  void Assign(const TklPrimitiveSelectionSequence& sequence);
  TklPrimitiveSelectionStep* AddStep(std::unique_ptr<TklPrimitiveSelectionStep> step);
  // 0 .. StepCount() - 1.
  TklPrimitiveSelectionStep* Step(int index) const { return steps_.at(static_cast<std::size_t>(index)).get(); }
  int StepCount() const { return static_cast<int>(steps_.size()); }
  bool Contains(const TklPrimitiveSelectionStep* step) const;

 private:
  std::vector<std::unique_ptr<TklPrimitiveSelectionStep>> steps_;
};

// One pick of a sequence; hears point selections and hovers.
class TklPrimitiveStepCommand : public TklManagedCommand {
 public:
  TklPrimitiveStepCommand(TklPrimitiveSequenceCommand* sequence, TklPrimitiveSelectionStep* step);

  TklPrimitiveSequenceCommand* SequenceCommand() const { return sequence_; }
  TklPrimitiveSelectionStep* Step() const { return step_; }
  // Its place in the sequence; -1 until appended.
  int Index() const { return index_; }

  // The sequence's options take the step; the view gets the sequence's
  // action and reports clicks as points.
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  // Signals the pick; when the sequence takes it the step is done and
  // finishes. The pick is marked handled either way.
  void HandlePointSelected(TklSelectEntityPacket* packet) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;

 private:
  friend class TklPrimitiveSequenceCommand;
  TklPrimitiveSequenceCommand* sequence_;
  TklPrimitiveSelectionStep* step_;
  int index_ = -1;
};

class TklPrimitiveSequenceCommand : public TklManagedCommands {
 public:
  // The reference is kept as given (the caller's selection command); it is
  // not used here. The steps are built at once unless told otherwise, for a
  // subclass that has to make its own parts first.
  TklPrimitiveSequenceCommand(TklCommand* reference, std::unique_ptr<TklPrimitiveSelectionSequence> sequence,
                              bool buildSteps = true);
  ~TklPrimitiveSequenceCommand() override;

  TklPrimitiveSelectionSequence& Sequence() const { return *sequence_; }
  TklCommand* Reference() const { return reference_; }
  TklCADSelectOptions& SelectOptions() const { return *options_; }
  TklActionSet& ActionSet() const { return *actionSet_; }
  TklBoxAction& BoxAction() const { return *boxAction_; }

  // Adds the step to the sequence unless it is there (as a clone), and makes
  // a step command for it.
  TklPrimitiveStepCommand* AddStep(const TklPrimitiveSelectionStep& step);
  void AddStepCommand(std::unique_ptr<TklPrimitiveStepCommand> command);
  // The first step command begins the sequence.
  void AppendStepCommand(std::unique_ptr<TklPrimitiveStepCommand> command);
  int StepCount() const { return static_cast<int>(steps_.size()); }
  // -1 when the command is not a step of this sequence.
  int IndexOfStep(const TklPrimitiveStepCommand* command) const;
  TklPrimitiveStepCommand* StepAt(int index) const;
  // One step command for every step of the sequence.
  void BuildSteps();
  void Begin();
  // The step command becomes a child and so the active pick.
  void ActivateStep(TklPrimitiveStepCommand* command, int index);
  void StepDone(TklPrimitiveStepCommand* command);
  void NextStep(TklPrimitiveStepCommand* command);

  // Hooks; nothing here, and every pick is taken.
  virtual void AllStepsDone() {}
  virtual void StepActivated(TklPrimitiveStepCommand* command, int index) {
    (void)command;
    (void)index;
  }
  virtual void StepStarted(TklPrimitiveStepCommand* command) { (void)command; }
  virtual void StepRedisplay(TklPrimitiveStepCommand* command) { (void)command; }
  virtual bool StepPointSelected(TklPrimitiveStepCommand* command, int index, TklSelectEntityPacket* packet) {
    (void)command;
    (void)index;
    (void)packet;
    return true;
  }
  virtual bool StepPointHovered(TklPrimitiveStepCommand* command, int index, TklSelectEntityPacket* packet) {
    (void)command;
    (void)index;
    (void)packet;
    return true;
  }

 private:
  std::unique_ptr<TklPrimitiveSelectionSequence> sequence_;
  TklCommand* reference_;
  // In order; a step command waits in pending_ until it runs, then belongs
  // to this composite.
  std::vector<TklPrimitiveStepCommand*> steps_;
  std::vector<std::unique_ptr<TklPrimitiveStepCommand>> pending_;
  TklActionSet* actionSet_ = nullptr;
  TklBoxAction* boxAction_ = nullptr;
  TklCADSelectOptions* options_ = nullptr;
};
