#include "engine/KestCriterion.h"
#include "engine/KestPairRelation.h"
#include "foundation/KelLine.h"

bool CritereonTyp::IntersectWithLine(const TqmDirectedLineRec& line, TqmPairRelationRec& out) {
  const TqmPointRec start = line.Point;
  const TqmPointRec finish = line.PointAt(1.0);
  auto probe = CritereonTyp::CreateFromPoints(start, finish);
  // A part of no diameter has the line itself as every generator.
  probe->SetDiameter(0, 0);
  probe->SetDiameter(1, 0);
  TqmPairRelationRec rec;
  NewRelation(rec, nullptr, *probe, 0, *this);
  const bool met = Evaluate(rec, 0, 0.0);
  // The probe goes with this call: nothing may refer to it afterwards.
  rec.PartA = nullptr;
  rec.ConduitA = nullptr;
  rec.FacePieceA = nullptr;
  out = rec;
  return met;
}
