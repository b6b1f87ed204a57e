/*
 * Converts in both directions by adding or subtracting the datum's distance along the part, with
 * one flag for the direction of counting. It borrows the part and the node and watches both for
 * destruction.
 */
#include "commands/moves/KelAxialPartUtility.h"

#include "foundation/KelMath.h"
#include "model/KestLink.h"
#include "model/KestPart.h"

TklAxialPartUtility::~TklAxialPartUtility() {
  Watch(part_, nullptr);
  Watch(datum_, nullptr);
}

void TklAxialPartUtility::SetPart(Partyp* part) {
  Watch(part_, part);
  part_ = part;
}

void TklAxialPartUtility::SetDatumNode(LinkNodetyp* node) {
  Watch(datum_, node);
  datum_ = node;
}

double TklAxialPartUtility::DatumAxialDistance() const {
  return part_ && datum_ ? part_->DistanceOfNode(*datum_) : 0.0;
}

double TklAxialPartUtility::AxialFromOffset(double offset) const {
  // With the datum at 100 and the direction negative, an offset of 30 gives 70; OffsetFromAxial
  // turns 70 back into 30.
  return positive_ ? DatumAxialDistance() + offset : DatumAxialDistance() - offset;
}

double TklAxialPartUtility::OffsetFromAxial(double axial) const {
  const double offset = axial - DatumAxialDistance();
  return positive_ ? offset : -offset;
}

double TklAxialPartUtility::OffsetOfPoint(const TqmPointRec& point) {
  if (!part_) return 0.0;
  const double axial = part_->AxisDistanceOfPoint(point);
  const double datum = DatumAxialDistance();
  // This changes the stored direction, so later conversions follow the last point measured. With
  // the datum at 100, a point at 70 makes the direction negative and returns 30.
  if (!SameFloat(axial, datum)) positive_ = axial > datum;
  return OffsetFromAxial(axial);
}

void TklAxialPartUtility::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == part_) part_ = nullptr;
  if (object == datum_) datum_ = nullptr;
}

void TklAxialPartUtility::Watch(TklEventObject* old, TklEventObject* object) {
  if (old == object) return;
  // The old object must stop reporting here, or its destruction would call an observer that no
  // longer refers to it.
  if (old) old->RemoveDestroyObserver(this);
  if (object) object->AddDestroyObserver(this);
}
