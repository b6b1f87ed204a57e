/*
 * Moves a point onto a line, clamped to either end on request, in space or as the line appears in
 * a view. With a view, the nearest place is sought on the projected line and its distance from the
 * start is scaled back to model length. Without a view, or when the line projects to a single
 * point, the nearest place in space is taken. A maker function registered with TklEntity lets
 * entities obtain such modifiers.
 */
#include "commands/modifiers/Kel3DLineModifier.h"

#include "drawing/KelEntity.h"
#include "drawing/KelView.h"
#include "foundation/KelUtility.h"

namespace {

TqmPointRec Device(TklView& view, const TqmPointRec& p) {
  const Tqm2DPointRec d = view.ProjectPoint(p);
  return TqmPointRec().Make(d.X, d.Y, 0);
}

// Serves as the deleter of the pointer built in MakeLineModifier, which takes over the object
// released from its unique_ptr.
void FreeModifier(TklModify* modifier) { TklEventObject::FreeIfAssigned(modifier); }

TklModifierPtr MakeLineModifier(const TqmPointRec& start, const TqmPointRec& end, bool clampStart, bool clampEnd) {
  return TklModifierPtr(Tkl3DLineModifier::CreateFromPoints(start, end, clampStart, clampEnd).release(), &FreeModifier);
}

}  // namespace

std::unique_ptr<Tkl3DLineModifier> Tkl3DLineModifier::CreateFromPoints(const TqmPointRec& start, const TqmPointRec& end,
                                                                       bool clampStart, bool clampEnd) {
  return std::make_unique<Tkl3DLineModifier>(TqmLineRec().MakeFromPoints(start, end), clampStart, clampEnd);
}

std::unique_ptr<Tkl3DLineModifier> Tkl3DLineModifier::CreateFromLine(const TqmLineRec& line, bool clampStart,
                                                                     bool clampEnd) {
  return std::make_unique<Tkl3DLineModifier>(line, clampStart, clampEnd);
}

TqmVectorRec Tkl3DLineModifier::ScreenDirection(TklView& view) const {
  const TqmPointRec origin = TqmPointRec().Make(0, 0, 0);
  // Subtracting the projected origin removes the view's offset and leaves how one model unit along
  // the line appears.
  return Device(view, origin).VectorTo(Device(view, origin.Plus(line_.UnitDirection())));
}

TqmLineRec Tkl3DLineModifier::ScreenLine(TklView& view) const {
  const TqmPointRec start = Device(view, StartPoint());
  const TqmPointRec end = Device(view, EndPoint());
  return TqmLineRec().MakeFromDirection(start, ScreenDirection(view), start.DistanceTo(end));
}

double Tkl3DLineModifier::ScreenScale(TklView& view) const {
  const double screenLength = ScreenDirection(view).Length();
  // A line seen end-on has no screen length; 0 avoids the division and sends ModifyPoint to the
  // projection in space.
  if (TklUtility::IsZero(screenLength)) return 0.0;
  return line_.UnitDirection().Length() / screenLength;
}

void Tkl3DLineModifier::ProjectOntoLine(TqmPointRec& point) {
  const TqmPointRec nearest = line_.NearestPoint(TqmPointRec().Make(point.X, point.Y, point.Z), clampStart_, clampEnd_);
  point = TqmPointRec().Make(nearest.X, nearest.Y, nearest.Z);
}

void Tkl3DLineModifier::ModifyPoint(TklView* view, TqmPointRec& point) {
  if (!view) {
    ProjectOntoLine(point);
    return;
  }
  const double scale = ScreenScale(*view);
  if (TklUtility::IsZero(scale)) {
    ProjectOntoLine(point);
    return;
  }
  const TqmLineRec screen = ScreenLine(*view);
  const TqmPointRec nearest = screen.NearestPoint(Device(*view, point), clampStart_, clampEnd_);
  // If one model unit shows as 0.5 on screen, the scale is 2, and 30 along the screen line becomes
  // 60 along the model line.
  const double distance = screen.DistanceAlong(nearest) * scale;
  point = StartPoint().Plus(line_.UnitDirection().Scaled(distance));
}

void Tkl3DLineModifier::RegisterAsLineModifier() { TklEntity::SetLineModifierMaker(&MakeLineModifier); }

void Tkl3DLineModifier::UnregisterAsLineModifier() { TklEntity::SetLineModifierMaker(nullptr); }
