/*
 * Shows a duct part's axis angle and angle step as two dimensions and writes an edited value back
 * into that part. Drawing registers each dimension under its own element of tags_ and editing
 * compares against the same addresses, so both must keep the same order.
 */
#include "shapes/KelAxialPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "engine/KestCriterion.h"
#include "foundation/KelUnitModule.h"

CritereonTyp* AxialPartyp::GetPart() const { return dynamic_cast<CritereonTyp*>(GetSource()); }

void AxialPartyp::SetPart(CritereonTyp* part) {
  SetSourceReferenced(1);
  SetSource(part);
  SignalChanged();
}

std::string AxialPartyp::AxisAngleLabel(const CritereonTyp& part) {
  // Round sections turn about their seam; the others about their Z axis.
  const int kind = part.GetConduit().SectionKind();
  // Kind 2 gives "Seam", kind 3 gives "Z-Angle".
  return kind == 1 || kind == 2 ? "Seam" : "Z-Angle";
}

void AxialPartyp::DrawDimensions(TklCADStream& stream) {
  CritereonTyp* part = GetPart();
  if (!part) return;
  const TklMeasurement* angle = TklUnits::AngleMeasurement();
  WatchDimensionEntity(stream.AddFloatDimension(AxisAngleLabel(*part), nullptr, part->GetAxisAngle(), angle),
                       &tags_[0]);
  WatchDimensionEntity(stream.AddFloatDimension("Net-Angle", nullptr, part->GetAngleStep(), angle), &tags_[1]);
}

void AxialPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  CritereonTyp* part = GetPart();
  const auto* value = dynamic_cast<const TklFloatDimensionEntity*>(entity);
  // The cast gives null for an entity that holds no float, and such an edit changes and signals
  // nothing.
  if (!part || !value) return;
  if (tag == &tags_[0]) part->SetAxisAngle(value->Value());
  if (tag == &tags_[1]) part->SetAngleStep(value->Value());
  part->SignalChanged();
}
