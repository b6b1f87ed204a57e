#pragma once
// The part that stands for a generated duct design inside its parametric
// design (a spiral, a graded spiral chute, a pressure vessel, a feeder): it
// draws as the design draws, and unfolds to the flat patterns of the duct
// parts the design names, one pattern part per piece.

#include "engine/KestEndRecords.h"
#include "model/KestDimensionPart.h"

#include <functional>
#include <memory>

class Ductsetyp;

class GeneratedDuctPartyp : public DimensionAssemblyPartyp {
 public:
  // The duct parts to unfold, or the whole generated design.
  using Unfolded = std::function<void(Assemblytyp& layout)>;
  // Shows the duct parts it stands for in their requested (welded)
  // representations when true, their selected (outline) ones when false.
  using Shown = std::function<void(bool requested)>;

  GeneratedDuctPartyp() = default;
  GeneratedDuctPartyp(DimensionAssemblytyp* design, Unfolded unfolded)
      : DimensionAssemblyPartyp(design), unfolded_(std::move(unfolded)) {}

  std::unique_ptr<Partyp> Create() const override { return std::make_unique<GeneratedDuctPartyp>(); }
  // None: the pieces come from AddPatternPartsTo.
  std::unique_ptr<Partyp> CreatePatternPart() const override { return nullptr; }
  void AddPatternPartsTo(Assemblytyp& layout) override {
    if (unfolded_) unfolded_(layout);
  }
  // Weld All and Outline All of the window reach the duct parts it draws.
  void SetShown(Shown shown) { shown_ = std::move(shown); }
  bool ShowSelectedRepresentation() override { return ShowDucts(false); }
  bool ShowRequestedRepresentation() override { return ShowDucts(true); }

  // A part of that design with its round section: a cylinder for equal end
  // diameters, a cone for different ones, so that it welds.
  static void MakeRound(class DuctPartyp& part, double startDiameter, double finishDiameter);
  // How a generated part is matched to the part it leaves: displaced
  // obliquely, tapered, the angle free, sphere and face matching on.
  static TqmMatchOptionsRec TaperedMatch();

 private:
  bool ShowDucts(bool requested);

  Unfolded unfolded_;
  Shown shown_;
};
