#pragma once
// Rotating parts: a modal "Rotate Objects" dialog asks which parts to turn,
// about which axis and origin and by how many degrees, and OK turns them at
// once. The selection alone is offered only when it is attached to the rest
// of the design at no more than one connection point, and then it turns
// about that point, so no link is torn.
//
// Non-visual: the dialog and what reaches into it live in the windowed
// KelRotateDesignForm.cpp.

#include "commands/KelManagedCommands.h"
#include "foundation/KelLine.h"

#include <cstdint>
#include <memory>

class Assemblytyp;
class Partyp;
class TklLinkNodes;
class TklLinkNodesSet;
class TklParts;
class TRotateDesignForm;

// Option numbers of the dialog's three lists; 0 is never offered.
enum TklRotateObjectOption : int { kRotateAll = 1, kRotateSelected = 2, kRotateLinked = 3 };
enum TklRotateAxisOption : int { kRotateXAxis = 1, kRotateYAxis = 2, kRotateZAxis = 3, kRotateSelectedAxis = 4 };
enum TklRotateOriginOption : int {
  kRotateWorld = 1,
  kRotateMidSelected = 2,
  kRotateMidDesign = 3,
  kRotateMidRotationParts = 4
};

// A set of option numbers 0 to 7, one bit each.
using TklRotateOptionSet = std::uint8_t;
constexpr TklRotateOptionSet RotateOptions(std::initializer_list<int> options) {
  TklRotateOptionSet set = 0;
  for (int option : options) set = static_cast<TklRotateOptionSet>(set | (1u << option));
  return set;
}

// The dialog step: shows the form when it becomes current.
class TklRotateFormCommand : public TklManagedCommand {
 public:
  explicit TklRotateFormCommand(std::uint8_t connectFlags = 0);
  // Releases the form.
  ~TklRotateFormCommand() override;

  TRotateDesignForm* GetForm() const { return form_; }
  TklRotateOptionSet GetAxisOptions() const;
  void SetAxisOptions(TklRotateOptionSet options);
  TklRotateOptionSet GetObjectOptions() const;
  void SetObjectOptions(TklRotateOptionSet options);
  TklRotateOptionSet GetOriginOptions() const;
  void SetOriginOptions(TklRotateOptionSet options);
  double GetAngle() const;
  void SetAngle(double degrees);
  int GetAxisOption() const;
  void SelectAxisOption(int option);
  int GetObjectOption() const;
  void SelectObjectOption(int option);
  int GetOriginOption() const;
  void SelectOriginOption(int option);

  virtual void HandleFormChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void SignalConfirmed(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalFormChanged(TklSIGArgs* callerArgs = nullptr);
  // Shows the form: OK confirms and finishes, anything else escapes.
  void AfterSwitch() override;

 private:
  TRotateDesignForm* form_ = nullptr;
};

class TklPartsRotateCommand : public TklManagedCommands {
 public:
  // The reference part may be none; the selected parts are copied.
  TklPartsRotateCommand(Assemblytyp* design, std::uint8_t connectFlags, Partyp* referencePart,
                        const TklParts& selectedParts);
  ~TklPartsRotateCommand() override;

  TklRotateFormCommand* GetFormCommand() const { return formCommand_; }
  Assemblytyp* GetDesign() const { return design_; }
  Partyp* GetReferencePart() const { return referencePart_; }
  const TklParts& SelectedParts() const { return *selected_; }
  const TklParts& RotationParts() const { return *rotation_; }
  TklLinkNodes* SingleAttachment() const { return singleAttachment_; }
  bool IsSelectionAttachable() const { return attachable_; }
  const TqmPointRec& Origin() const { return origin_; }
  const TqmLineRec& AxisLine() const { return axis_; }

  // The connection points between the selection and the rest.
  virtual void FindAttachment();
  // Nothing: the dialog shows no preview.
  virtual void UpdatePreview() {}
  virtual void CollectRotationParts();
  virtual void ComputeOrigin();
  virtual TqmPointRec OriginFromOption(int option);
  virtual void ComputeAxis();
  virtual void PrepareRotation();
  // Turns the rotation parts by the dialog's angle.
  virtual void ApplyRotation(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFormChanged(TklEventObject* sender, TklSIGArgs* args);

  // Module start-up: the dialog's texts and form class, and the remembered
  // choices back to 1.
  static void StartModule();
  static void StopModule();

 private:
  TklRotateFormCommand* formCommand_ = nullptr;
  Assemblytyp* design_;
  Partyp* referencePart_;
  std::unique_ptr<TklParts> selected_;
  std::unique_ptr<TklLinkNodesSet> attachments_;
  TklLinkNodes* singleAttachment_ = nullptr;
  bool attachable_ = false;
  std::unique_ptr<TklParts> rotation_;
  TqmPointRec origin_{0, 0, 0, 1};
  TqmLineRec axis_{};
};
