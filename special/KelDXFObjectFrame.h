#pragma once
// The import dialog's "Object" page: one line of the drawing at a time,
// chosen by its preview part, with the settings that replace the importer's
// while the line is local. Any edit of them makes the line local.
//
// Windowed: a frame. Main thread only.

#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <functional>

class Assemblytyp;
class TklCTLDuctLine;
class TklCTLDuctLineEntity;
class TklDXFImportLinePart;
class TklFloatPropertyEdit;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklPlatformGroupBox;
class TklPlatformLabel;
class TklPlatformRadioButton;

class TklDuctImportObjectFrame : public TklMessengerFrame {
 public:
  using ObjectChosen = std::function<void(TklDXFImportLinePart* part)>;
  using Changed = std::function<void()>;

  explicit TklDuctImportObjectFrame(TklPlatformComponent* owner);

  Assemblytyp* GetAssembly() const { return assembly_; }
  TklDXFImportLinePart* Object() const { return object_; }
  void SetObjectChosenHandler(ObjectChosen handler) { objectChosen_ = std::move(handler); }
  void SetChangedHandler(Changed handler) { changed_ = std::move(handler); }

  // Not owned: the dialog clears the frame before the parts go.
  virtual void SetAssembly(Assemblytyp* assembly);
  virtual void SetObject(TklDXFImportLinePart* part);
  virtual TklCTLDuctLineEntity* CurrentEntity() const;
  virtual TklCTLDuctLine* CurrentCentreLine() const;
  virtual int ObjectCount() const;
  // The assembly's part index + 1 as a line part; none for another part.
  virtual TklDXFImportLinePart* ObjectAt(int index) const;
  // 1 Grow unless Taper is checked (2).
  virtual std::uint8_t GetMatchChoice() const;
  virtual void SetMatchChoice(std::uint8_t choice);
  virtual void LoadControls();
  virtual void UpdateEnabled();
  virtual void FillObjects();
  virtual void NotifyChanged();
  virtual void ClearFrame();
  virtual void Refresh();

  void ObjectComboBoxChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void IsLocalCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void UseCirclesCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CanRingMatchCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void GrowRadioButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void TaperRadioButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DiameterEditAccept(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformLabel* Label1 = nullptr;
  TklPlatformComboBox* ObjectComboBox = nullptr;
  TklPlatformCheckBox* IsLocalCheckBox = nullptr;
  TklPlatformCheckBox* UseCirclesCheckBox = nullptr;
  TklPlatformLabel* UseCirclesLabel = nullptr;
  TklPlatformLabel* DiameterLabel = nullptr;
  TklFloatPropertyEdit* DiameterEdit = nullptr;
  TklPlatformGroupBox* MatchObjectGroupBox = nullptr;
  TklPlatformRadioButton* GrowRadioButton = nullptr;
  TklPlatformRadioButton* TaperRadioButton = nullptr;
  TklPlatformCheckBox* CanRingMatchCheckBox = nullptr;
  TklPlatformLabel* CanRingMatchLabel = nullptr;

 private:
  // The entity of the current part made local, then the change told.
  void EditEntity(const std::function<void(TklCTLDuctLineEntity&)>& edit);

  Assemblytyp* assembly_ = nullptr;
  TklDXFImportLinePart* object_ = nullptr;
  bool loading_ = false;
  ObjectChosen objectChosen_;
  Changed changed_;
};
