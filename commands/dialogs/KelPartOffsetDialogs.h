#pragma once
// The offset command's docked dialog "Offset Point": the offset, the drag
// node's point, the two nodes and the two parts' names, and "Fixed".
//
// Windowed: only windowed files include this header.

#include "commands/dialogs/KelPointDialogs.h"

class TklPlatformCheckBox;
class TklPlatformEdit;

class TOffsetDialogForm : public TklPointDialogForm {
 public:
  explicit TOffsetDialogForm(TklPlatformComponent* owner);

  TklFloatPropertyEdit* OffsetEdit() const { return Control<TklFloatPropertyEdit>("OffsetEdit"); }
  TklPlatformComboBox* DatumNodeComboBox() const { return Control<TklPlatformComboBox>("DatumNodeComboBox"); }
  TklPlatformComboBox* DragNodeComboBox() const { return Control<TklPlatformComboBox>("DragNodeComboBox"); }
  TklPlatformEdit* DatumObjectEdit() const { return Control<TklPlatformEdit>("DatumObjectEdit"); }
  TklPlatformEdit* DragObjectEdit() const { return Control<TklPlatformEdit>("DragObjectEdit"); }
  TklPlatformCheckBox* FixedCheckBox() const { return Control<TklPlatformCheckBox>("FixedCheckBox"); }
};
