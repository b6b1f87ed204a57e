#pragma once
// The standalone lobster-back bend: a bend that owns its own duct design of
// two straight round parts meeting at the origin, at the bend angle, each as
// long as the bend's tangent length, and bends them. Its parameters (bend
// angle, radius and both end diameters besides the segment options) show as
// editable dimensions; every edit rebuilds both parts and the bend. Made in
// millimetres and scaled at once into the current length unit.

#include "shapes/KelLobsterPart.h"

#include <array>
#include <memory>

class Ductsetyp;

class LobsterDesignPartyp : public LobsterPartyp {
 public:
  // offerMaxRadius: "Use Max Radius" is one of the parameters.
  explicit LobsterDesignPartyp(bool offerMaxRadius = false);
  ~LobsterDesignPartyp() override;
  std::unique_ptr<Partyp> Create() const override;
  // The other's parameters, when it is a standalone bend; the bend is built
  // again from them.
  void Assign(const Partyp& other) override;

  // Part 1 from the origin along +X, part 2 from the origin turned about Z
  // by pi - Bend Angle, both tan(Bend Angle / 2) x Radius long and round, of
  // the End-1 and End-2 Diameter. False without its own design.
  bool BuildEndParts();
  // Both parts built again, then the bend.
  bool Regenerate() override;
  // The parts, then both diameters and the radius.
  void ScaleAbout(const TqmPointRec& point, double factor) override;
  void DrawDimensions(TklCADStream& stream) override;
  // A bend angle outside (0, pi) or a diameter not above 0 beeps and is
  // kept as it was.
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

  Ductsetyp* OwnDesign() const { return design_.get(); }
  double BendAngle = 3.14159265358979323846 / 2;
  double End1Diameter = 75.0;
  double End2Diameter = 150.0;

  // The parameter names, in display order; "Use Max Radius" only when it is
  // offered.
  static constexpr std::array<const char*, 10> kParameterNames{
      "Segments",       "Half Ends",      "Straight Ends", "Use Max Radius", "Bend Angle",
      "Radius",         "End-1 Diameter", "End-2 Diameter", "Seam Angle",    "Staggered"};

 private:
  std::unique_ptr<Ductsetyp> design_;
  std::array<TklEventObject, kParameterNames.size()> tags_;
};
