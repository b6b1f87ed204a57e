/*
 * Runs an ordered series of point, line or face picks, one command at a time. The sequence command
 * wraps each step description in a step command and parks it until its turn; the first one
 * appended starts at once. A running step writes its snapping and candidate filter into options
 * shared by the whole sequence, then forwards picks and hovers to the sequence's hooks. When a
 * pick is accepted, the next step is activated before the current one finishes, and after the last
 * step AllStepsDone is called instead.
 */
#include "commands/selection/KelPrimitiveSelection.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/KelViewCommandTexts.h"
#include "drawing/KelSelectEntityPacket.h"

#include <utility>

// --- TklPrimitiveSelectionStep

TklPrimitiveSelectionStep::TklPrimitiveSelectionStep(std::string name, std::uint8_t kind, bool pointFlag,
                                                     std::uint8_t candidateFilter)
    : name_(std::move(name)), kind_(kind), pointFlag_(pointFlag), filter_(candidateFilter) {}

std::unique_ptr<TklPrimitiveSelectionStep> TklPrimitiveSelectionStep::Clone() const {
  auto clone = std::make_unique<TklPrimitiveSelectionStep>();
  // Assign copies just the four description fields, so the clone is a new event object and does
  // not take over whoever observes the original.
  clone->Assign(*this);
  return clone;
}

void TklPrimitiveSelectionStep::Assign(const TklPrimitiveSelectionStep& step) {
  name_ = step.name_;
  kind_ = step.kind_;
  pointFlag_ = step.pointFlag_;
  filter_ = step.filter_;
}

void TklPrimitiveSelectionStep::ApplyTo(TklCADSelectOptions& options) const {
  std::uint8_t snap = 0;
  switch (kind_) {
    case kPoint:
      snap = pointFlag_ ? 2 : 3;
      break;
    case kLine:
      snap = 4;
      break;
    case kFace:
      snap = 8;
      break;
    default:
      snap = 0;
      break;
  }
  // Each assignment signals, so the view adjusts its snapping at once.
  options.ClearChanged();
  options.SetMode(snap);
  options.ClearChanged();
  // The mask drops the two high bits: a filter of 0x42 arrives as 2.
  options.SetThirdOption(filter_ & 0x3F);
}

// --- TklPrimitiveSelectionSequence

std::unique_ptr<TklPrimitiveSelectionSequence> TklPrimitiveSelectionSequence::Clone() const {
  auto clone = std::make_unique<TklPrimitiveSelectionSequence>();
  clone->Assign(*this);
  return clone;
}

void TklPrimitiveSelectionSequence::Assign(const TklPrimitiveSelectionSequence& sequence) {
  // A sequence assigned to itself copies the steps it had.
  const int count = sequence.StepCount();
  // The count is taken before the loop because AddStep may be growing this very list. Assigned to
  // itself, a sequence of 2 steps ends with 4; a count read again on each pass would never be
  // reached.
  for (int i = 0; i < count; ++i) AddStep(sequence.Step(i)->Clone());
}

TklPrimitiveSelectionStep* TklPrimitiveSelectionSequence::AddStep(std::unique_ptr<TklPrimitiveSelectionStep> step) {
  if (!step) return nullptr;
  steps_.push_back(std::move(step));
  // The list holds pointers to the steps, so the returned address stays valid when later additions
  // make the vector move its storage.
  return steps_.back().get();
}

// Compares addresses, not contents: a separate step with equal fields counts as absent, and the
// sequence command's AddStep then clones it.
bool TklPrimitiveSelectionSequence::Contains(const TklPrimitiveSelectionStep* step) const {
  for (const auto& own : steps_) {
    if (own.get() == step) return true;
  }
  return false;
}

// --- TklPrimitiveStepCommand

TklPrimitiveStepCommand::TklPrimitiveStepCommand(TklPrimitiveSequenceCommand* sequence,
                                                 TklPrimitiveSelectionStep* step)
    : TklManagedCommand(kPointSelect | kPointHover), sequence_(sequence), step_(step) {
  // Both arguments are read here, so neither may be null. The owner is the one the sequence has at
  // this moment.
  SetName(step->Name());
  SetOwner(sequence->GetOwner());
}

void TklPrimitiveStepCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  // The shared options still hold the previous step's settings, so they are rewritten before the
  // action that carries them is given to the manager.
  step_->ApplyTo(sequence_->SelectOptions());
  if (TklDesignManager* manager = GetOwner()) {
    manager->SetCommandAction(&sequence_->ActionSet());
    manager->SetFirstDisplayFlag(0);
    manager->PushEntities();
  }
  sequence_->StepStarted(this);
  Redisplay();
}

void TklPrimitiveStepCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) { sequence_->StepRedisplay(this); }

void TklPrimitiveStepCommand::HandlePointSelected(TklSelectEntityPacket* packet) {
  // The signal goes out before the sequence decides, so listeners also hear of picks that the
  // sequence then refuses. After a refusal the step stays active and waits for another pick.
  FirePickSignal(&TklCommand::SignalPointSelected, packet);
  if (sequence_->StepPointSelected(this, index_, packet)) {
    // The next step is added before this one finishes, so that the sequence
    // is never seen with all its steps done too early.
    sequence_->StepDone(this);
    Finish();
  }
  packet->SetSecondFlag(1);
}

void TklPrimitiveStepCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  // The hook's result is not used: a hover never ends a step.
  sequence_->StepPointHovered(this, index_, packet);
  packet->SetSecondFlag(1);
}

// --- TklPrimitiveSequenceCommand

TklPrimitiveSequenceCommand::TklPrimitiveSequenceCommand(TklCommand* reference,
                                                         std::unique_ptr<TklPrimitiveSelectionSequence> sequence,
                                                         bool buildSteps)
    : TklManagedCommands(kPointSelect),
      sequence_(sequence ? std::move(sequence) : std::make_unique<TklPrimitiveSelectionSequence>()),
      reference_(reference) {
  SetName(TklViewCommandTexts::Wording(TklViewCommandTexts::SelectEntity));
  auto set = std::make_unique<TklActionSet>();
  auto box = std::make_unique<TklBoxAction>();
  auto options = std::make_unique<TklCADSelectOptions>(6, 1);
  // The plain pointers to the options, box and set are taken before each object is handed to its
  // parent. They own nothing and depend on the action set, which this command holds as its own
  // action.
  options_ = options.get();
  // The view reads the options in force from the set's active child.
  box->SetChildAction(std::move(options));
  boxAction_ = box.get();
  set->AddAction(box.release());
  actionSet_ = set.get();
  SetOwnAction(std::move(set));
  // Building the steps also activates the first one, which calls the StepActivated hook. During
  // this constructor a subclass's override is not reached yet, so a subclass that needs that call
  // passes false and builds the steps itself.
  if (buildSteps) BuildSteps();
}

TklPrimitiveSequenceCommand::~TklPrimitiveSequenceCommand() = default;

TklPrimitiveStepCommand* TklPrimitiveSequenceCommand::AddStep(const TklPrimitiveSelectionStep& step) {
  // The cast serves to look the step up by address. A step already in the sequence is used as it
  // is; any other is replaced by a clone that the sequence owns, so the caller's object is neither
  // kept nor changed.
  TklPrimitiveSelectionStep* own = const_cast<TklPrimitiveSelectionStep*>(&step);
  if (!sequence_->Contains(own)) own = sequence_->AddStep(step.Clone());
  auto command = std::make_unique<TklPrimitiveStepCommand>(this, own);
  TklPrimitiveStepCommand* made = command.get();
  AddStepCommand(std::move(command));
  return made;
}

void TklPrimitiveSequenceCommand::AddStepCommand(std::unique_ptr<TklPrimitiveStepCommand> command) {
  if (!command) return;
  // A command built for another sequence is taken over here; otherwise IndexOfStep would answer -1
  // for it and the series would stop after its pick.
  command->sequence_ = this;
  AppendStepCommand(std::move(command));
}

void TklPrimitiveSequenceCommand::AppendStepCommand(std::unique_ptr<TklPrimitiveStepCommand> command) {
  if (!command) return;
  // The count before the insertion is the new index, so the third command gets 2. Both lists grow
  // together, which lets one index serve for the two.
  command->index_ = StepCount();
  steps_.push_back(command.get());
  pending_.push_back(std::move(command));
  if (StepCount() == 1) Begin();
}

int TklPrimitiveSequenceCommand::IndexOfStep(const TklPrimitiveStepCommand* command) const {
  if (!command || command->sequence_ != this) return -1;
  // The slot is checked as well as the sequence, so a command that was never appended, with index
  // -1, also yields -1.
  return StepAt(command->index_) == command ? command->index_ : -1;
}

TklPrimitiveStepCommand* TklPrimitiveSequenceCommand::StepAt(int index) const {
  return index >= 0 && index < StepCount() ? steps_[static_cast<std::size_t>(index)] : nullptr;
}

void TklPrimitiveSequenceCommand::BuildSteps() {
  // Steps already in the sequence are not added again; each gets its command.
  const int count = sequence_->StepCount();
  for (int i = 0; i < count; ++i) AddStep(*sequence_->Step(i));
}

void TklPrimitiveSequenceCommand::Begin() { ActivateStep(StepAt(0), 0); }

void TklPrimitiveSequenceCommand::ActivateStep(TklPrimitiveStepCommand* command, int index) {
  // StepAt returns null outside the range, so a command that passes this test also proves the
  // index valid for pending_.
  if (!command || StepAt(index) != command) return;
  std::unique_ptr<TklPrimitiveStepCommand>& waiting = pending_[static_cast<std::size_t>(index)];
  // A step runs once.
  if (!waiting) return;
  StepActivated(command, index);
  // Moving the command out leaves its slot empty, which is what marks the step as already run.
  // steps_ keeps the plain pointer, so the step can still be found by index.
  AddChild(std::move(waiting));
}

void TklPrimitiveSequenceCommand::StepDone(TklPrimitiveStepCommand* command) { NextStep(command); }

void TklPrimitiveSequenceCommand::NextStep(TklPrimitiveStepCommand* command) {
  const int index = IndexOfStep(command);
  if (index < 0) return;
  // With 3 steps, finishing index 1 activates index 2, and finishing index 2 reaches AllStepsDone.
  // This runs from HandlePointSelected before Finish, so the hook is called while the last step is
  // still unfinished.
  if (index + 1 < StepCount()) {
    ActivateStep(StepAt(index + 1), index + 1);
  } else {
    AllStepsDone();
  }
}
