#pragma once
// The segments of a lobster-back bend as a parametric field: the bend is the
// chain of linked parts between two straight legs (elements 1 and 2 of a
// special group); its value is how many parts the chain holds, and writing
// it rebuilds the bend with that many segments on the same corner and
// radius. A count the bend cannot be built with leaves the design as it was
// and beeps.

#include "shapes/KelDialogType.h"

#include <vector>

class CritereonSetTyp;

class DialogLobsterSegmentsField : public DialogKindField {
 public:
  explicit DialogLobsterSegmentsField(int kind = 1) : DialogKindField(kind) {}

  std::string GetName() const override { return "Segments"; }
  void ReadValue() override;
  // Hidden when the legs are not joined by a plain chain of parts.
  bool IsHidden() override;
  bool IsLocked() override { return false; }
  void Apply() override;
  void ApplyAndMatch() override;
  TklDimensionEntity* DrawDimension(TklCADStream& stream) override;

  // The design indexes of the chain's parts from leg A to leg B, legs not
  // included; false when the legs are not joined by a chain of parts that
  // each link only to their two neighbours.
  static bool FindChain(const CritereonSetTyp& design, int legA, int legB, std::vector<int>& chain);
  // The chain between the legs replaced by a bend of the segments on the
  // same corner and radius; false, the design unchanged, when it cannot be.
  static bool Rebuild(CritereonSetTyp& design, int legA, int legB, int segments);
};

class DialogLobsterGroup : public DialogGroup {
 public:
  DialogLobsterGroup(DialogType* definition, Partyp* legA, Partyp* legB);

  int KindCount() const override { return 1; }
  DialogField* AddFieldByName(const std::string& name) override;
  DialogField* AddFieldOfKind(int kind) override;
};
