/*
 * Spins the displayed design by changing one matrix on a wrapper entity. Starting the command
 * saves the shown entities and parts, fixes the axis and resets the matrix; redisplaying then puts
 * the wrapper in place of what was shown. Timer ticks and the Step button both go through Rotate,
 * which multiplies in a rotation prepared beforehand for the current direction. Suspending stops
 * the timer, empties the wrapper and hands the saved parts back. The axis choice lives in two
 * global settings shared by all instances.
 */
#include "commands/moves/KelSpinDesignCommand.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/KelViewCommandTexts.h"
#include "drawing/KelTransformedEntity.h"
#include "foundation/KelGlobalVariables.h"
#include "model/KestAssembly.h"

#include <numbers>

namespace {

// Both pointers are null before RegisterSettings and after ForgetSettings, so readers must check
// them.
struct SpinSettings {
  TklIntegerGlobalVariable* Axis = nullptr;
  TklVectorGlobalVariable* Vector = nullptr;
};

SpinSettings& SpinDesignSettings() {
  static SpinSettings settings;
  return settings;
}

TqmVectorRec SpinVector(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

constexpr double kSpinDegree = std::numbers::pi / 180.0;

}  // namespace

void TklSpinDesignCommand::RegisterSettings() {
  SpinDesignSettings().Axis = TklIntegerGlobalVariable::Create(kAxisZ, "Global Spin Axis");
  SpinDesignSettings().Vector = TklVectorGlobalVariable::Create(SpinVector(0, 0, 1), "Global Spin Vector");
}

// The settings manager frees the settings when the foundation stops.
void TklSpinDesignCommand::ForgetSettings() { SpinDesignSettings() = {}; }

TklIntegerGlobalVariable* TklSpinDesignCommand::SpinAxisSetting() { return SpinDesignSettings().Axis; }

TklVectorGlobalVariable* TklSpinDesignCommand::SpinVectorSetting() { return SpinDesignSettings().Vector; }

bool TklSpinDesignCommand::GetSpinAxis(TqmVectorRec& vector) {
  const SpinSettings& settings = SpinDesignSettings();
  // Without a registered setting the axis is Z, the same default that RegisterSettings gives.
  const int axis = settings.Axis ? settings.Axis->Value() : kAxisZ;
  switch (axis) {
    case kAxisX:
      vector = SpinVector(1, 0, 0);
      return true;
    case kAxisY:
      vector = SpinVector(0, 1, 0);
      return true;
    case kAxisZ:
      vector = SpinVector(0, 0, 1);
      return true;
    case kAxisVector:
      vector = settings.Vector ? settings.Vector->Value() : SpinVector(0, 0, 1);
      return true;
    default:
      return false;
  }
}

TklSpinDesignCommand::TklSpinDesignCommand()
    : saved_(std::make_unique<TklEntities>()),
      spinView_(TklTransformedEntity::CreateFixed(nullptr, true, IdentityMatrix)),
      axis_(TqmLineRec().MakeFromVector(TqmPointRec().Make(0, 0, 0), SpinVector(0, 0, 1))),
      backRotation_(IdentityMatrix),
      forwardRotation_(IdentityMatrix) {
  SetName(TklViewCommandTexts::Wording(TklViewCommandTexts::SpinDesign));
  SetEscapable(true);
  savedParts_.SetWatchesItems(true);
  // The mouse does nothing special while the design spins.
  SetOwnAction(std::make_unique<TklAction>());
  // The form has to exist before ComputeRotations, which reads the increment from it. The axis
  // used here is only a start value; HandleStarted replaces it.
  MakeForm();
  ComputeRotations();
}

TklSpinDesignCommand::~TklSpinDesignCommand() {
  // Detached first, so that no dialog event reaches a command already being taken apart.
  DetachForm();
  TklDesignManager* manager = GetOwner();
  // The display is cleared only if it still holds this view; entities set by someone else are left
  // alone.
  if (manager && manager->GetDisplayedEntities() == spinView_.get()) manager->SetDisplayedEntities(nullptr);
  spinView_->SetWrappedEntity(nullptr);
  spinView_.reset();
  // The saved list only refers to the display's entities.
  saved_->Clear();
}

void TklSpinDesignCommand::ComputeRotations() {
  // An increment of 5 degrees gives about 0.0873 radians. The back rotation uses the negated
  // angle, so one step back undoes one step forward apart from rounding.
  const double angle = Increment() * kSpinDegree;
  forwardRotation_ = axis_.RotationAbout(angle);
  backRotation_ = axis_.RotationAbout(-angle);
}

void TklSpinDesignCommand::Rotate() {
  // The turns gather in the matrix: 18 steps of 5 degrees add up to 90. A reversal or a new
  // increment affects later steps only and keeps the turn reached so far.
  spinView_->SetMatrix(spinView_->GetMatrix().Multiply(CurrentRotation()));
  RedrawOwner();
}

void TklSpinDesignCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* manager = GetOwner();
  if (!manager) return;
  manager->SetCommandAction(GetAction());
  manager->SetFirstDisplayFlag(1);
  saved_->Clear();
  // The spin view itself is never saved, because it wraps saved_ and would then contain itself.
  if (TklEntities* shown = manager->GetDisplayedEntities(); shown && shown != spinView_.get()) saved_->AddAll(*shown);
  savedParts_.Clear();
  const TklParts& parts = manager->GetDisplayedParts();
  for (int i = 0; i < parts.Count(); ++i) savedParts_.AddPart(parts.GetPart(i));
  // An axis setting out of range, or a vector of no length, spins about Z.
  TqmVectorRec direction = SpinVector(0, 0, 1);
  if (!GetSpinAxis(direction) || direction.Length() == 0) direction = SpinVector(0, 0, 1);
  const Assemblytyp* design = manager->GetDesign();
  const TqmPointRec centre = design ? design->GetCentre() : TqmPointRec().Make(0, 0, 0);
  // The axis must be set before ComputeRotations, as both matrices are built from it.
  axis_ = TqmLineRec().MakeFromVector(centre, direction);
  ComputeRotations();
  // Drops the turn left from an earlier run, so a restarted spin begins with the design as it is.
  spinView_->SetMatrix(IdentityMatrix);
  Redisplay();
}

void TklSpinDesignCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* manager = GetOwner();
  if (!manager) return;
  // The wrapper refers to the saved list rather than a copy, so saved_ must keep its entities
  // while the view is shown.
  spinView_->SetWrappedEntity(saved_.get());
  manager->SetDisplayedEntities(spinView_.get());
  manager->SetSelectableEntities(nullptr);
  manager->SetExtraEntities(nullptr);
  manager->SetSelectedEntities(nullptr);
  manager->PushEntitiesAndRedraw();
}

void TklSpinDesignCommand::HandleSuspended(TklEventObject*, TklSIGArgs*) {
  // The timer stops before the wrapper is emptied, so no further tick turns a view with nothing in
  // it.
  StopSpinning();
  spinView_->SetWrappedEntity(nullptr);
  TklDesignManager* manager = GetOwner();
  if (!manager) return;
  manager->SetDisplayedEntities(nullptr);
  // The parts shown before come back as they are, unturned.
  manager->SetDisplayedParts(savedParts_);
  saved_->Clear();
  manager->PushEntitiesAndRedraw();
}

void TklSpinDesignCommand::TimerTick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A slow redraw delays the next step instead of queueing ticks.
  StopTimerForStep();
  Rotate();
  // Has an effect only while Spin is still checked, so unchecking it ends the chain of ticks.
  StartTimerAfterStep();
}

// Nothing is recalculated or redrawn: both matrices are ready, and the next Rotate picks the other
// one through CurrentRotation.
void TklSpinDesignCommand::ReverseClick(TklPlatformComponent*, TklPlatformEventArgs&) { forward_ = !forward_; }

void TklSpinDesignCommand::StepClick(TklPlatformComponent*, TklPlatformEventArgs&) { Rotate(); }

void TklSpinDesignCommand::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) { Finish(); }

// The matrices are kept between steps, so a new increment counts only once they are rebuilt: going
// from 5 to 10 degrees doubles the angle of the next step.
void TklSpinDesignCommand::IncrementAccepted(TklPlatformComponent*, TklPlatformEventArgs&) { ComputeRotations(); }

void TklSpinDesignCommand::FormHidden(TklEventObject*, TklSIGArgs*) { StopSpinning(); }
