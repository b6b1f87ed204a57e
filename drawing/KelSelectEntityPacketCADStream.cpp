#include "drawing/KelEntities.h"
#include "drawing/KelEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSelectEntityPacket.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

// Hits found while the entity draws are attributed to it; as the drawing
// returns outward, every enclosing entity up to the outermost pick unit
// joins the hit list, so the outermost pick unit becomes the best hit.
template <class DrawCall>
void TklSelectEntityPacketCADStream::Bracket(TklEntity* entity, DrawCall&& draw) {
  if (!entity) return;
  TklObjectFilter* filter = packet_->Filter();
  if (filter && !filter->Accepts(entity)) return;
  const bool unit = packet_->IsPickUnit(entity);
  if (unit) packet_->EnterPickUnit();
  TklEntity* before = packet_->BestHit();
  TklEntity* previous = current_;
  current_ = entity;
  try {
    draw();
  } catch (...) {
    current_ = previous;
    if (unit) packet_->LeavePickUnit();
    throw;
  }
  current_ = previous;
  if (unit) packet_->LeavePickUnit();
  if (packet_->BestHit() == before) return;
  if (unit || packet_->InsidePickUnit()) packet_->RecordHit(entity);
}

void TklSelectEntityPacketCADStream::DrawEntity(TklEntity* entity, const TklDrawMethod& draw) {
  Bracket(entity, [&] {
    if (draw) draw(*this);
  });
}

void TklSelectEntityPacketCADStream::DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter,
                                                        const TklFilteredDrawMethod& draw) {
  Bracket(entity, [&] {
    if (draw) draw(*this, filter);
  });
}

void TklSelectEntityPacketCADStream::DrawPoint(const TqmPointRec&) {}

// Like segments, a marker drawn outside any entity has nothing to be
// attributed to: offering it would only wipe the hit found so far.
void TklSelectEntityPacketCADStream::DrawMarker(const TqmPointRec& point, double) {
  if (!current_) return;
  double distance = 0;
  packet_->MeasurePoint(point, distance);
  packet_->OfferHit(current_, distance);
}

void TklSelectEntityPacketCADStream::MoveTo(const TqmPointRec& point) { pen_ = point; }

void TklSelectEntityPacketCADStream::LineTo(const TqmPointRec& point) {
  TestSegment(TqmLineRec().MakeFromPoints(pen_, point));
  pen_ = point;
}

TklView* TklSelectEntityPacketCADStream::PacketView() const { return packet_->View(); }

double TklSelectEntityPacketCADStream::PacketSizeFactor() const { return packet_->SizeFactor(); }

void TklSelectEntityPacketCADStream::TestSegment(const TqmLineRec& line) {
  if (!current_) return;
  double distance = 0;
  bool beyondMiddle = false;
  packet_->MeasureLine(line, distance, beyondMiddle);
  packet_->OfferHit(current_, distance);
}

// ---------------------------------------------------------------------------
// The quick way

// The sight line and the tolerance, as plain numbers. A distance is measured
// across the sight line: the part of a vector along the line is taken away.
struct TklPickSight {
  double OX, OY, OZ;
  double DX, DY, DZ;
  double Tolerance;
  // Beyond the tolerance by this much (relative to the coordinates' size) is
  // surely beyond it also for the ordinary measurement, whose rounding is
  // some million times smaller.
  static constexpr double Margin = 1e-9;
  double Size;

  double Limit(double size) const { return Tolerance + Margin * (Size + size); }
};

namespace {

using Sight = TklPickSight;

double Largest(const TqmPointRec& p) { return std::max({std::fabs(p.X), std::fabs(p.Y), std::fabs(p.Z)}); }

// Whether every point of the segment lies beyond the tolerance from the
// sight line: its nearest point is that of the segment seen along the line.
// Anything not a number is never beyond.
inline bool SegmentBeyond(const Sight& sight, const TqmPointRec& start, const TqmPointRec& end) {
  double ax = start.X - sight.OX, ay = start.Y - sight.OY, az = start.Z - sight.OZ;
  double bx = end.X - sight.OX, by = end.Y - sight.OY, bz = end.Z - sight.OZ;
  const double along = ax * sight.DX + ay * sight.DY + az * sight.DZ;
  ax -= along * sight.DX, ay -= along * sight.DY, az -= along * sight.DZ;
  const double alongEnd = bx * sight.DX + by * sight.DY + bz * sight.DZ;
  bx -= alongEnd * sight.DX, by -= alongEnd * sight.DY, bz -= alongEnd * sight.DZ;
  const double wx = bx - ax, wy = by - ay, wz = bz - az;
  const double ww = wx * wx + wy * wy + wz * wz;
  double t = 0;
  if (ww > 0) t = std::clamp(-(ax * wx + ay * wy + az * wz) / ww, 0.0, 1.0);
  const double qx = ax + t * wx, qy = ay + t * wy, qz = az + t * wz;
  const double limit = sight.Limit(std::max(Largest(start), Largest(end)));
  return qx * qx + qy * qy + qz * qz > limit * limit;
}

// Whether the whole box lies beyond the tolerance from the sight line: the
// box seen along the line lies within the box around its centre whose half
// sizes are the projections of the box's half sizes.
inline bool BoxBeyond(const Sight& sight, const TqmExtentsBoxRec& box) {
  if (!box.Valid) return true;  // nothing drawn
  const double half[3] = {(box.Max.X - box.Min.X) / 2, (box.Max.Y - box.Min.Y) / 2, (box.Max.Z - box.Min.Z) / 2};
  double centre[3] = {(box.Max.X + box.Min.X) / 2 - sight.OX, (box.Max.Y + box.Min.Y) / 2 - sight.OY,
                      (box.Max.Z + box.Min.Z) / 2 - sight.OZ};
  const double d[3] = {sight.DX, sight.DY, sight.DZ};
  const double along = centre[0] * d[0] + centre[1] * d[1] + centre[2] * d[2];
  double distance2 = 0;
  for (int j = 0; j < 3; ++j) {
    centre[j] -= along * d[j];
    double reach = 0;
    for (int i = 0; i < 3; ++i) reach += half[i] * std::fabs((i == j ? 1.0 : 0.0) - d[i] * d[j]);
    const double gap = std::fabs(centre[j]) - reach;
    if (gap > 0) {
      distance2 += gap * gap;
    } else if (!(gap <= 0)) {
      return false;  // not a number
    }
  }
  const double limit = sight.Limit(std::max(Largest(box.Min), Largest(box.Max)));
  return distance2 > limit * limit;
}

bool IsPlainGroup(const TklEntity* entity) { return typeid(*entity) == typeid(TklEntities); }

bool IsPlainLine(const TklEntity* entity) { return typeid(*entity) == typeid(TklLineEntity); }

void MergeInto(TklPickExtents& extents, const TklPickExtents& child) {
  extents.Plain = extents.Plain && child.Plain;
  extents.Box.MergeExtentsBox(child.Box);
  if (child.PenMoved) {
    extents.PenMoved = true;
    extents.PenEnd = child.PenEnd;
  }
}

}  // namespace

bool TklSelectEntityPacketCADStream::CanPickQuickly(const TklEntity* entity) const {
  // Replaced measurements, hit rules or drawing would be bypassed.
  if (!entity || !IsPlainGroup(entity) || typeid(*this) != typeid(TklSelectEntityPacketCADStream) ||
      typeid(*packet_) != typeid(TklSelectEntityPacket) || packet_->Filter()) {
    return false;
  }
  const double tolerance = packet_->Tolerance();
  const TqmVectorRec& d = packet_->SightLine().Direction;
  const double length2 = d.X * d.X + d.Y * d.Y + d.Z * d.Z;
  return std::isfinite(tolerance) && tolerance >= 0 && (length2 == 0 || std::fabs(length2 - 1) < 1e-12);
}

void TklSelectEntityPacketCADStream::PickGroup(TklEntities* group) {
  const TqmDirectedLineRec& line = packet_->SightLine();
  const Sight sight{line.Point.X,     line.Point.Y,     line.Point.Z, line.Direction.X, line.Direction.Y,
                    line.Direction.Z, packet_->Tolerance(), 1 + packet_->Tolerance() + Largest(line.Point)};
  const TklPickExtents& known = group->PickExtents();
  if (known.Epoch == TklEntity::GeometryEpoch() && known.Plain && BoxBeyond(sight, known.Box)) {
    ++skippedGroups_;
    if (known.PenMoved) pen_ = known.PenEnd;
    return;
  }
  TklPickExtents found;
  PickChildren(group, sight, found);
}

void TklSelectEntityPacketCADStream::DrawChild(TklEntity* child) {
  DrawEntityFiltered(child, nullptr, [child](TklCADStream& s, TklObjectFilter* f) { child->DrawFiltered(s, f); });
}

// Does what drawing the group into this stream does (TklEntities::DrawFiltered
// and the brackets of its children), and takes the group's extents on the way.
void TklSelectEntityPacketCADStream::PickChildren(TklEntities* group, const TklPickSight& sight,
                                                  TklPickExtents& found) {
  const std::uint64_t epoch = TklEntity::GeometryEpoch();
  TklPickExtents extents;
  extents.Plain = true;
  const std::vector<TklObject*>& entries = group->ChildEntries();
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A child that changes the group while drawing ends the pass.
    if (entries.size() != count) {
      extents.Plain = false;
      break;
    }
    auto* child = static_cast<TklEntity*>(entries[i]);
    if (!child) continue;
    if (IsPlainLine(child)) {
      const TqmLineRec& line = static_cast<TklLineEntity*>(child)->TklLineEntity::GetLine();
      const TqmPointRec start = line.StartPoint();
      const TqmPointRec end = line.EndPoint();
      extents.Box.AddExtentsBoxPoint(start);
      extents.Box.AddExtentsBoxPoint(end);
      extents.PenMoved = true;
      extents.PenEnd = end;
      if (SegmentBeyond(sight, start, end)) {
        pen_ = end;  // as drawing the line leaves it
      } else {
        DrawChild(child);
      }
    } else if (IsPlainGroup(child)) {
      auto* nested = static_cast<TklEntities*>(child);
      const TklPickExtents& known = nested->PickExtents();
      if (known.Epoch == TklEntity::GeometryEpoch() && known.Plain && BoxBeyond(sight, known.Box)) {
        ++skippedGroups_;
        if (known.PenMoved) pen_ = known.PenEnd;
        MergeInto(extents, known);
        continue;
      }
      TklPickExtents inner;
      Bracket(nested, [&] { PickChildren(nested, sight, inner); });
      MergeInto(extents, inner);
    } else {
      extents.Plain = false;
      DrawChild(child);
    }
  }
  // Kept only when nothing changed while the group was picked.
  if (entries.size() != count) extents.Plain = false;
  if (TklEntity::GeometryEpoch() == epoch) {
    extents.Epoch = epoch;
    group->PickExtents() = extents;
  }
  found = extents;
}
