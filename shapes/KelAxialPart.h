#pragma once
// The dimension part of the part designer's "General" page: the edited duct
// part with its roll angle ("Seam" for a round section, else "Z-Angle") and
// its net angle ("Net-Angle", the angle step of its generator lines), both
// editable in the dimension editor.

#include "model/KestDimensionPart.h"

#include <array>

class CritereonTyp;

class AxialPartyp : public DimensionPartyp {
 public:
  AxialPartyp() = default;
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<AxialPartyp>(); }

  CritereonTyp* GetPart() const;
  // Shown through the dimension part, not owned; signals the change.
  void SetPart(CritereonTyp* part);

  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

  // "Seam" or "Z-Angle" for the part's section kind.
  static std::string AxisAngleLabel(const CritereonTyp& part);

 private:
  // The identities of the two dimensions.
  std::array<TklEventObject, 2> tags_;
};
