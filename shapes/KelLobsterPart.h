#pragma once
// The lobster-back bend between two parts of a duct design, as a special
// part: the wizard previews it built into a clone of the design, and on OK
// it is built once into the design itself. Its parameters show as editable
// dimensions; editing one regenerates the bend. Nothing of it is stored: the
// result is ordinary duct parts.

#include "model/KestSpecial.h"
#include "shapes/KelLobster.h"

#include <array>
#include <memory>

class CritereonSetTyp;
class CritereonTyp;

class LobsterPartyp : public SpecialPartyp {
 public:
  // offerMaxRadius: the standalone bend offers "Use Max Radius" as a
  // parameter.
  explicit LobsterPartyp(bool offerMaxRadius = false);
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<LobsterPartyp>(offerMaxRadius_); }

  // Forgets both parts, then takes the design.
  void SetDefinition(Assemblytyp* definition) override;
  bool Regenerate() override;
  // Builds the bend into the design when it can be built; a design it cannot
  // be built into stays as it was.
  void GeneratedChanged(Assemblytyp& generated) override;
  bool PassDefinition() override;
  // The design and both parts exist and the bend can be built into it.
  bool HasDefinition() const override { return CanCreate(); }
  bool CanCreate() const;
  bool MatchesDesignClass(const std::type_info& cls) const override;
  std::unique_ptr<Assemblytyp> CreateDesignOfClass(const std::type_info& cls) const override;

  CritereonSetTyp* GetDuctDesign() const;
  void SetDuctDesign(CritereonSetTyp* design);
  CritereonTyp* GetPartA() const;
  // Regenerates.
  void SetPartA(CritereonTyp* part);
  CritereonTyp* GetPartB() const;
  // Does not regenerate: set part B before part A.
  void SetPartB(CritereonTyp* part);
  void SetSeamAngle(double angle) { bend_.SeamAngle = angle; }
  LobsterTyp& Bend() { return bend_; }
  const LobsterTyp& Bend() const { return bend_; }

  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

  // The parameter names, in display order.
  static constexpr std::array<const char*, 9> kParameterNames{
      "Segments", "Half Ends", "Straight Ends", "Use Max Radius", "Max Radius",
      "Min Radius", "Radius", "Seam Angle", "Staggered"};

 protected:
  bool OffersMaxRadius() const { return offerMaxRadius_; }

 private:
  CritereonTyp* PartAt(int index) const;

  LobsterTyp bend_;
  bool offerMaxRadius_ = false;
  // The identities of the parameter dimensions, in display order.
  std::array<TklEventObject, kParameterNames.size()> tags_;
};
