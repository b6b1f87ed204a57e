#pragma once
// The two docked dialogs of the selection command: a combo box of the
// design's parts, alone or with the group, dimension and value fields that
// the main window hands to the dimension editor.

#include "ui/KelDialogForm.h"

class TklPlatformComboBox;
class TklPlatformEdit;
class TklPlatformLabel;
class TklPlatformPanel;

class TSelectObjectsForm : public TklDialogForm {
 public:
  explicit TSelectObjectsForm(TklPlatformComponent* owner);
  int DialogHeight() const override;

  TklPlatformPanel* DialogPanel;
  TklPlatformLabel* ObjectLabel;
  TklPlatformComboBox* SelectComboBox;
};

class TSelectDimensionForm : public TklDialogForm {
 public:
  explicit TSelectDimensionForm(TklPlatformComponent* owner);
  int DialogHeight() const override;

  TklPlatformPanel* DialogPanel;
  TklPlatformLabel* ObjectLabel;
  TklPlatformLabel* GroupLabel;
  TklPlatformLabel* DimensionLabel;
  TklPlatformLabel* ValueLabel;
  TklPlatformComboBox* SelectComboBox;
  TklPlatformComboBox* GroupComboBox;
  TklPlatformComboBox* DimensionComboBox;
  TklPlatformEdit* ObjectEdit;
};
