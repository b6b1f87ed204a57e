#pragma once
// Converts between a position's offset from a datum node of a part (signed,
// positive in the chosen direction) and its axial distance from the part's
// start. The part and the datum node are forgotten when they go.

#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

class LinkNodetyp;
class Partyp;

class TklAxialPartUtility : public TklEventObject {
 public:
  TklAxialPartUtility() = default;
  ~TklAxialPartUtility() override;

  Partyp* GetPart() const { return part_; }
  void SetPart(Partyp* part);
  LinkNodetyp* GetDatumNode() const { return datum_; }
  void SetDatumNode(LinkNodetyp* node);
  bool GetPositive() const { return positive_; }
  void SetPositive(bool positive) { positive_ = positive; }

  // The datum node's axial distance; 0 without part or datum.
  double DatumAxialDistance() const;
  double AxialFromOffset(double offset) const;
  double OffsetFromAxial(double axial) const;
  // The offset of the point's foot on the axis; the direction turns toward
  // the point unless it lies at the datum, so the offset is never negative.
  double OffsetOfPoint(const TqmPointRec& point);

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void Watch(TklEventObject* old, TklEventObject* object);

  Partyp* part_ = nullptr;
  LinkNodetyp* datum_ = nullptr;
  bool positive_ = true;
};
