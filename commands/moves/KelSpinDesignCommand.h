#pragma once
// "Spin Design": turns the shown design about an axis through the centre of
// its bounding box, one increment per step or every 100 ms, so that it can be
// seen from all sides. Only the display turns: the shown entities are drawn
// through a transformed wrapper whose matrix gathers the turns, and the
// design itself never changes. A docked dialog (TSpinForm) gives the
// increment, the Spin box and the Reverse, Step and Cancel buttons.
//
// Non-visual: no Qt header may be reached from here. The parts that reach
// into the dialog live in the windowed KelSpinForm.cpp.

#include "commands/KelManagedCommands.h"
#include "drawing/KelEntities.h"
#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"
#include "model/KestParts.h"

#include <memory>

class TSpinForm;
class TklIntegerGlobalVariable;
class TklPlatformComponent;
class TklTransformedEntity;
class TklVectorGlobalVariable;
struct TklPlatformEventArgs;

class TklSpinDesignCommand : public TklManagedCommand {
 public:
  // The turn of one step, in degrees, until the dialog says otherwise.
  static constexpr double kDefaultIncrement = 5.0;
  // "Global Spin Axis": 0 X, 1 Y, 2 Z, 3 "Global Spin Vector".
  enum SpinAxis : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2, kAxisVector = 3 };

  TklSpinDesignCommand();
  // Takes the spin view out of the display before freeing it.
  ~TklSpinDesignCommand() override;

  // Module start-up: "Global Spin Axis" and "Global Spin Vector".
  static void RegisterSettings();
  static void ForgetSettings();
  static TklIntegerGlobalVariable* SpinAxisSetting();
  static TklVectorGlobalVariable* SpinVectorSetting();
  // The direction "Global Spin Axis" names; false, leaving the vector as it
  // was, for any other value.
  static bool GetSpinAxis(TqmVectorRec& vector);

  // Forward and back rotation by the increment about the axis.
  void ComputeRotations();
  TqmMatrixRec CurrentRotation() const { return forward_ ? forwardRotation_ : backRotation_; }
  // One increment more on the spin view; the display is pushed and redrawn.
  void Rotate();
  bool IsForward() const { return forward_; }
  const TqmLineRec& Axis() const { return axis_; }
  TklTransformedEntity* SpinView() const { return spinView_.get(); }
  // The docked dialog; none once it is gone.
  TSpinForm* Form() const;
  // Degrees, as the dialog's edit holds them.
  double Increment() const;

  // Remembers what is shown, puts the axis through the design's centre and
  // starts the view unturned.
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  // The timer stops and the design is shown as it was, unturned.
  void HandleSuspended(TklEventObject* sender, TklSIGArgs* args) override;
  // The spin view is all that is shown.
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;

  // The dialog's events.
  void TimerTick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ReverseClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SpinToggled(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void StepClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void IncrementAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void FormHidden(TklEventObject* sender, TklSIGArgs* args);

 private:
  // In the windowed KelSpinForm.cpp.
  void MakeForm();
  // The timer stops and Spin is unchecked.
  void StopSpinning();
  void StopTimerForStep();
  // Again only while Spin is checked.
  void StartTimerAfterStep();
  // The dialog's events no longer reach this command.
  void DetachForm();

  std::unique_ptr<TklEntities> saved_;
  TklParts savedParts_;
  TklOwnedEntity<TklTransformedEntity> spinView_;
  TqmLineRec axis_;
  TqmMatrixRec backRotation_;
  TqmMatrixRec forwardRotation_;
  bool forward_ = true;
};

// Registers the dialog with the translation manager when one runs; in the
// windowed KelSpinForm.cpp.
void RegisterSpinFormClass();
