#pragma once
// Relative fields: quantities of an ordered pair of linked duct parts, how
// element 2 lies with respect to element 1. Writing one moves element 2 and
// the parts beyond it; element 1 and its side stay.

#include "shapes/KelDialogType.h"

class DialogRelativeFieldType : public DialogKindField {
 public:
  explicit DialogRelativeFieldType(int kind = 0) : DialogKindField(kind) {}

  std::string GetName() const override;
  void ReadValue() override;
  bool IsHidden() override;
  bool IsLocked() override;
  void Apply() override;
  void ApplyAndMatch() override;

 private:
  // The pair's design indexes; false when either part is gone.
  bool Pair(int& a, int& b) const;
};

class DialogRelativeGroup : public DialogGroup {
 public:
  DialogRelativeGroup(DialogType* definition, Partyp* element1, Partyp* element2);

  // Kinds 1 .. 27 may be offered.
  int KindCount() const override { return 27; }
  DialogField* AddFieldByName(const std::string& name) override;
  DialogField* AddFieldOfKind(int kind) override;
  // The group's pair, in either order, when it holds a Beta field.
  bool IsAffectedByPair(int a, int b) const override;
};
