/*
 * Wraps a LobsterTyp as an editable part: it holds the two chosen parts as indexes into a
 * definition design and bends the generated design handed to GeneratedChanged. Setting the design
 * clears both indexes, so the order is design, part B, then part A, whose setter regenerates.
 * Without both parts, Regenerate and PassDefinition return false. Edited values go straight into
 * the bend, and the next build clamps the radius.
 */
#include "shapes/KelLobsterPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "foundation/KelUnitModule.h"

LobsterPartyp::LobsterPartyp(bool offerMaxRadius) : offerMaxRadius_(offerMaxRadius) {}

void LobsterPartyp::SetDefinition(Assemblytyp* definition) {
  // Indexes into the old design could name other parts in the new one.
  bend_.PartA = 0;
  bend_.PartB = 0;
  SpecialPartyp::SetDefinition(definition);
}

CritereonSetTyp* LobsterPartyp::GetDuctDesign() const { return dynamic_cast<CritereonSetTyp*>(GetDefinition()); }

void LobsterPartyp::SetDuctDesign(CritereonSetTyp* design) { SetDefinition(design); }

CritereonTyp* LobsterPartyp::PartAt(int index) const {
  CritereonSetTyp* design = GetDuctDesign();
  return design && index > 0 ? design->GetCriterion(index) : nullptr;
}

CritereonTyp* LobsterPartyp::GetPartA() const { return PartAt(bend_.PartA); }

CritereonTyp* LobsterPartyp::GetPartB() const { return PartAt(bend_.PartB); }

void LobsterPartyp::SetPartA(CritereonTyp* part) {
  bend_.PartA = part ? part->IndexInOwner() : 0;
  Regenerate();
}

void LobsterPartyp::SetPartB(CritereonTyp* part) { bend_.PartB = part ? part->IndexInOwner() : 0; }

bool LobsterPartyp::CanCreate() const {
  if (!GetPartA() || !GetPartB()) return false;
  // Asked on a copy of the bend: the question changes nothing.
  LobsterTyp bend = bend_;
  // The bend's CanCreate writes the facing ends, Radius and both limits. The copy is pointed at
  // the definition because bend_ may still refer to the generated design.
  bend.SetDesign(GetDuctDesign());
  return bend.CanCreate();
}

bool LobsterPartyp::Regenerate() {
  if (!GetPartA() || !GetPartB()) return false;
  return SpecialPartyp::Regenerate();
}

void LobsterPartyp::GeneratedChanged(Assemblytyp& generated) {
  // PartA and PartB were read in the definition, so the generated design must hold the same parts
  // at the same indexes. Another class casts to null and nothing is built.
  bend_.SetDesign(dynamic_cast<CritereonSetTyp*>(&generated));
  // The clamped radius stays in bend_: a typed 300 with a limit of 200 is stored as 200.
  if (bend_.CanCreate()) bend_.Build();
}

bool LobsterPartyp::PassDefinition() {
  if (!GetPartA() || !GetPartB()) return false;
  return SpecialPartyp::PassDefinition();
}

// An exact type match; a class derived from Ductsetyp does not count.
bool LobsterPartyp::MatchesDesignClass(const std::type_info& cls) const { return cls == typeid(Ductsetyp); }

std::unique_ptr<Assemblytyp> LobsterPartyp::CreateDesignOfClass(const std::type_info&) const {
  // The copy is of the generated design whatever class is asked for, and null while there is none.
  const Assemblytyp* working = GetGenerated();
  return working ? working->CreateClone() : nullptr;
}

void LobsterPartyp::DrawDimensions(TklCADStream& stream) {
  const TklMeasurement* length = TklUnits::LengthMeasurement();
  const auto& names = kParameterNames;
  // Names, tags and the tests in DimensionEdited share one numbering, so a new parameter must be
  // added to all three.
  WatchDimensionEntity(stream.AddIntegerDimension(names[0], bend_.Segments), &tags_[0]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[1], bend_.HalfEnds), &tags_[1]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[2], bend_.StraightEnds), &tags_[2]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[3], bend_.UseMaxRadius), &tags_[3]);
  WatchDimensionEntity(stream.AddFloatDimension(names[4], nullptr, bend_.MaxRadiusValue, length), &tags_[4]);
  WatchDimensionEntity(stream.AddFloatDimension(names[5], nullptr, bend_.MinRadiusValue, length), &tags_[5]);
  WatchDimensionEntity(stream.AddFloatDimension(names[6], nullptr, bend_.Radius, length), &tags_[6]);
  WatchDimensionEntity(stream.AddFloatDimension(names[7], nullptr, bend_.SeamAngle, TklUnits::AngleMeasurement()),
                       &tags_[7]);
  WatchDimensionEntity(stream.AddBooleanDimension(names[8], bend_.Staggered), &tags_[8]);
}

void LobsterPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  const auto* flag = dynamic_cast<const TklBooleanDimensionEntity*>(entity);
  const auto* number = dynamic_cast<const TklFloatDimensionEntity*>(entity);
  const auto* count = dynamic_cast<const TklIntegerDimensionEntity*>(entity);
  if (tag == &tags_[0] && count) bend_.Segments = count->Value();
  if (tag == &tags_[1] && flag) bend_.HalfEnds = flag->Value();
  if (tag == &tags_[2] && flag) bend_.StraightEnds = flag->Value();
  if (tag == &tags_[3] && flag) bend_.UseMaxRadius = flag->Value();
  // Max Radius and Min Radius are shown, not edited.
  if (tag == &tags_[6] && number) {
    double radius = number->Value();
    // The sign is dropped, so -80 becomes 80, and a locked bend keeps its radius. With
    // UseMaxRadius on, the next build replaces the typed value by the limit.
    if (bend_.CheckValue(radius)) bend_.Radius = radius;
  }
  if (tag == &tags_[7] && number) bend_.SeamAngle = number->Value();
  if (tag == &tags_[8] && flag) bend_.Staggered = flag->Value();
  Regenerate();
}
