#pragma once
// The docked dialogs of placing the second point of an active part: "Select
// Point" with the part's length, and the same with the relative angle and
// the neighbour it is measured from.
//
// Windowed: only windowed files include this header.

#include "commands/dialogs/KelPointDialogs.h"

class TklPlatformCheckBox;

class TActivePartDialogForm : public TklPointDialogForm {
 public:
  explicit TActivePartDialogForm(TklPlatformComponent* owner);
  // The static plane edit shows the point's X, the point edit the point.
  void SetDialogPoint(const TqmPointRec& point) override;
  TklFloatPropertyEdit* LengthEdit() const { return Control<TklFloatPropertyEdit>("LengthEdit"); }
  TklPlatformCheckBox* FixedLengthCheckBox() const { return Control<TklPlatformCheckBox>("FixedLengthCheckBox"); }

 protected:
  TActivePartDialogForm(TklPlatformComponent* owner, int panelHeight, int extraHeight);
};

class TActivePartRelativeAngleDialogForm : public TActivePartDialogForm {
 public:
  explicit TActivePartRelativeAngleDialogForm(TklPlatformComponent* owner);
  TklFloatPropertyEdit* AngleEdit() const { return Control<TklFloatPropertyEdit>("AngleEdit"); }
  TklPlatformComboBox* RelativeComboBox() const { return Control<TklPlatformComboBox>("RelativeComboBox"); }
};
