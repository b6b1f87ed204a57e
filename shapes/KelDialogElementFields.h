#pragma once
// Element fields: named quantities of one duct part (element 1 of an
// element group). Writing one reshapes the part, carries the parts linked
// beyond it and, for an edit, matches the design again.

#include "shapes/KelDialogType.h"

class CritereonTyp;

class DialogElementFieldType : public DialogKindField {
 public:
  explicit DialogElementFieldType(int kind = 0) : DialogKindField(kind) {}

  std::string GetName() const override;
  void ReadValue() override;
  bool IsHidden() override;
  bool IsLocked() override;
  void Apply() override;
  void ApplyAndMatch() override;

  // Element 1 of the group as a duct part; nil when it is gone.
  CritereonTyp* GetPart() const;
};

class DialogElementGroup : public DialogGroup {
 public:
  DialogElementGroup(DialogType* definition, Partyp* element);

  // Kinds 1 .. 103 may be offered.
  int KindCount() const override { return 103; }
  DialogField* AddFieldByName(const std::string& name) override;
  DialogField* AddFieldOfKind(int kind) override;
};
