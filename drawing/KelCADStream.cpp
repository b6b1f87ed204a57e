/*
 * Gives a drawing stream its default behaviour: most calls do nothing, and the compound ones come
 * down to MoveTo and LineTo. A stream that overrides those two therefore receives lines, faces,
 * polylines, polygons and segmented circles without more work. Calls that take a callback run it
 * at once, and the dimension calls return null. RegisterSettings has to run before the circle
 * segment count or the solid accuracy is asked for, since these read through the pointers it
 * fills.
 */
#include "drawing/KelCADStream.h"

#include "drawing/KelEntity.h"
#include "drawing/KelPolygon.h"
#include "foundation/KelGlobalVariables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Borrowed pointers, null until RegisterSettings and again after ForgetSettings; nothing here
// deletes them.
struct StreamSettings {
  TklIntegerGlobalVariable* CircleSegments = nullptr;
  TklIntegerGlobalVariable* ViewSolidAccuracy = nullptr;
  TklIntegerGlobalVariable* OutputSolidAccuracy = nullptr;
};

// A static inside the function is built on first use, so it does not depend on the order in which
// other files initialise their statics.
StreamSettings& Settings() {
  static StreamSettings settings;
  return settings;
}

// Frees an object handed over to the stream.
void FreeHandedOver(TklEventObject* object) { TklEventObject::FreeIfAssigned(object); }

}  // namespace

// Both accuracies start at 1, the one value that ViewSolidAccurate and OutputSolidAccurate take as
// accurate.
void TklCADStream::RegisterSettings() {
  auto& settings = Settings();
  settings.CircleSegments =
      TklIntegerGlobalVariable::CreateBounded(36, "Circle Segments", MinCircleSegments, MaxCircleSegments);
  settings.ViewSolidAccuracy = TklIntegerGlobalVariable::Create(1, "View Solid Accuracy");
  settings.OutputSolidAccuracy = TklIntegerGlobalVariable::Create(1, "Output Solid Accuracy");
}

// The settings manager frees the settings when the foundation stops.
void TklCADStream::ForgetSettings() { Settings() = {}; }

// Clamped again on reading, so the result stays within the limits whatever value the setting
// holds.
int TklCADStream::CircleSegments() {
  return std::clamp(Settings().CircleSegments->Value(), MinCircleSegments, MaxCircleSegments);
}

std::uint8_t TklCADStream::LineType() const { return 0; }

void TklCADStream::SetLineType(std::uint8_t) {}

void TklCADStream::SetPenColor(TklColor) {}

// White whatever SetPenColor was given, because that call stores nothing here; line types behave
// the same way and stay 0.
TklColor TklCADStream::PenColor() const { return ColorWhite; }

// Without a view an arrow head draws nothing, as it cannot be turned towards the viewer.
TklView* TklCADStream::View() const { return nullptr; }

double TklCADStream::SizeFactor() const { return 0.0; }

void TklCADStream::SetOutputFlag(std::uint8_t flag) { outputFlag_ = flag; }

std::uint8_t TklCADStream::OutputFlag() const { return outputFlag_; }

bool TklCADStream::HasDrawState(int) const { return false; }

// There is no wrapped stream at this level, so the stream is its own inner one.
TklCADStream& TklCADStream::InnerStream() { return *this; }

// Points and frames pass through unchanged: coordinates are taken as they come.
void TklCADStream::TransformPoint(const TqmPointRec& point, TqmPointRec& result) const { result = point; }

void TklCADStream::TransformFrame(const TqmLineRec& line, TqmLineRec& result) const { result = line; }

// Text output is dropped, and Indent and Unindent keep no depth.
void TklCADStream::WriteLine(const std::string&) {}

void TklCADStream::WriteText(const std::string&) {}

void TklCADStream::NewLine() {}

void TklCADStream::Indent() {}

void TklCADStream::Unindent() {}

// The object itself is ignored and only the callback matters; an empty callback is skipped rather
// than called.
void TklCADStream::DrawObject(TklEventObject*, const TklDrawMethod& draw) {
  if (draw) draw(*this);
}

void TklCADStream::DrawEntity(TklEntity*, const TklDrawMethod& draw) {
  if (draw) draw(*this);
}

// The filter is handed on to the callback and not applied here, so the callback has to honour it.
void TklCADStream::DrawEntityFiltered(TklEntity*, TklObjectFilter* filter, const TklFilteredDrawMethod& draw) {
  if (draw) draw(*this, filter);
}

void TklCADStream::DrawText(const std::string&, const TqmPointRec&, int, int, double, TklAlignment, TklAlignment) {}

void TklCADStream::DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) {}

void TklCADStream::DrawPoint(const TqmPointRec&) {}

// With 36 segments the step is 10 degrees and the loop makes 37 calls: one MoveTo and 36 LineTo.
void TklCADStream::DrawCircleSegments(const TqmCircleRec& circle) {
  const int n = CircleSegments();
  const double step = 2 * std::numbers::pi / n;
  for (int i = 0; i <= n; ++i) {
    // The last point is the first one again, exactly, so the outline closes.
    const double angle = (i % n) * step;
    TqmPointRec local;
    local.Make(circle.Radius * std::cos(angle), circle.Radius * std::sin(angle), 0);
    // The point is computed in the circle's own plane around the origin, and the placement then
    // carries it to its position in space.
    const TqmPointRec point = circle.Placement.TransformPoint(local);
    if (i == 0)
      MoveTo(point);
    else
      LineTo(point);
  }
}

void TklCADStream::DrawMarker(const TqmPointRec&, double) {}

void TklCADStream::DrawPointBox(const TqmPointRec&, int, int, int, int) {}

void TklCADStream::MoveTo(const TqmPointRec&) {}

void TklCADStream::LineTo(const TqmPointRec&) {}

void TklCADStream::DrawLine(const TqmPointRec& start, const TqmPointRec& end) {
  MoveTo(start);
  LineTo(end);
}

// These points are numbered from 1, unlike those of TklPolygon, which start at 0. An empty list
// draws nothing, and a single point only moves the pen.
void TklCADStream::DrawFace(const TqmPointListRec& points) {
  if (points.PointListCount() < 1) return;
  MoveTo(points.GetPointListPoint(1));
  for (int i = 2; i <= points.PointListCount(); ++i) LineTo(points.GetPointListPoint(i));
}

// With keep false the stream owns the polygon and frees it on return, even when it has no points,
// so the caller must not touch it afterwards. With keep true it stays the caller's.
void TklCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  if (!polygon) return;
  // Freed also when drawing raises: the stream has taken it over.
  struct Handover {
    TklPolygon* Polygon;
    bool Keep;
    ~Handover() {
      if (!Keep) FreeHandedOver(Polygon);
    }
  } handover{polygon, keep};
  for (int i = 0; i < polygon->Count(); ++i) {
    if (i == 0)
      MoveTo(polygon->PointPtr(i));
    else
      LineTo(polygon->PointPtr(i));
  }
}

// The qualified name picks this class's polyline even where a derived stream overrides
// DrawPolyline. The ownership rule for keep is applied there, so nothing may be freed here as
// well.
void TklCADStream::DrawPolygon(TklPolygon* polygon, bool keep) { TklCADStream::DrawPolyline(polygon, keep); }

void TklCADStream::DrawCircleThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

// Draws nothing and does not fall back on DrawCircleSegments; a stream that wants the segmented
// outline has to call that itself.
void TklCADStream::DrawCircle(const TqmPointRec&, const TqmVectorRec&, double) {}

void TklCADStream::DrawArcThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

void TklCADStream::DrawArc(const TqmPointRec&, const TqmVectorRec&, const TqmPointRec&, const TqmPointRec&,
                           double) {}

// Draws the entity straight away and stores nothing. The result is null even on success, so it
// tells the caller nothing about whether the entity was drawn.
TklCADEntity* TklCADStream::AddEntity(TklCADEntity* entity, bool keep) {
  if (!entity) return nullptr;
  struct Handover {
    TklCADEntity* Entity;
    bool Keep;
    ~Handover() {
      // Runs on leaving the function, after Draw or when Draw raises. Entity is not null here,
      // because the handover is set up after the null check.
      if (!Keep) Entity->FreeEntity();
    }
  } handover{entity, keep};
  entity->Draw(*this);
  return nullptr;
}

// This and the dimension calls below create nothing and return null, so callers must test the
// result before using it.
TklDimensionEntity* TklCADStream::AddFloatDimension(const std::string&, const TklUnit*, double,
                                                    const TklMeasurement*) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddLineDimension(const std::string&, const TqmPointRec&, const TqmPointRec&,
                                                   std::uint8_t, double, const TklUnit*, const TklMeasurement*) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddFrameLineDimension(const std::string&, const TqmLineRec&, std::uint8_t, double,
                                                        const TklUnit*, const TklMeasurement*) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimension(const std::string&, const TqmArcRec&, std::uint8_t, double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionThrough3Points(const std::string&, const TqmPointRec&,
                                                                const TqmPointRec&, const TqmPointRec&, std::uint8_t,
                                                                double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionFromCentreRadiusEnds(const std::string&, const TqmPointRec&,
                                                                      const TqmVectorRec&, const TqmPointRec&,
                                                                      const TqmPointRec&, double, std::uint8_t,
                                                                      double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionFromCentreRadiusAngles(const std::string&, const TqmPointRec&,
                                                                        const TqmVectorRec&, const TqmVectorRec&,
                                                                        double, double, double, std::uint8_t,
                                                                        double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionFromFrameRadiusAngles(const std::string&, const TqmMatrixRec&,
                                                                       double, double, double, std::uint8_t, double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionFromCentreDirectionAngles(const std::string&, const TqmPointRec&,
                                                                           const TqmVectorRec&, const TqmPointRec&,
                                                                           double, double, double, std::uint8_t,
                                                                           double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddArcDimensionFromCentreNormalAngles(const std::string&, const TqmPointRec&,
                                                                        const TqmVectorRec&, double, double, double,
                                                                        double, std::uint8_t, double) {
  return nullptr;
}

TklDimensionEntity* TklCADStream::AddLabelDimension(const std::string&, const std::string&) { return nullptr; }

TklDimensionEntity* TklCADStream::AddBooleanDimension(const std::string&, bool) { return nullptr; }

TklDimensionEntity* TklCADStream::AddIntegerDimension(const std::string&, int) { return nullptr; }

TklDimensionEntity* TklCADStream::AddOptionDimension(const std::string&, TklOptionStrings*, int) { return nullptr; }

TklDimensionEntity* TklCADStream::AddDialogDimension(const std::string&, TklEventObject*,
                                                     std::unique_ptr<TklEventObject> dialogHandler) {
  // release() ends the unique_ptr's ownership first, so the handler is freed once here and not
  // again when the parameter is destroyed.
  FreeHandedOver(dialogHandler.release());
  return nullptr;
}

// No group is opened, so the dimension calls between begin and end need no matching state.
TklDimensionEntities* TklCADStream::BeginDimensionGroup(const std::string&) { return nullptr; }

TklDimensionEntities* TklCADStream::EndDimensionGroup() { return nullptr; }

// Brackets, sequences and layers leave no trace here, so there is no nesting to keep balanced.
void TklCADStream::BeginBracketWithArgs(int, int) {}

void TklCADStream::EndBracketWithArgs(int, int) {}

void TklCADStream::BeginBracket() {}

void TklCADStream::EndBracket() {}

void TklCADStream::BeginSequence() {}

void TklCADStream::EndSequence() {}

void TklCADStream::BeginLayer(TklLayer*) {}

void TklCADStream::EndLayer() {}

// The colour packet is ignored; the producer draws just as it would without one.
void TklCADStream::DrawWithColorPacket(TklDrawColorPacket*, const TklDrawMethod& producer) {
  if (producer) producer(*this);
}

// Tag and owner are only passed through to the producer, and ownership of neither is taken.
// DrawGroup does exactly the same at this level.
void TklCADStream::DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) {
  if (producer) producer(*this, tag, owner);
}

void TklCADStream::DrawGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) {
  if (producer) producer(*this, tag, owner);
}

// Only exactly 1 counts as accurate; 0, 2 or a negative value all give false.
bool TklCADStream::ViewSolidAccurate() const { return Settings().ViewSolidAccuracy->Value() == 1; }

bool TklCADStream::OutputSolidAccurate() const { return Settings().OutputSolidAccuracy->Value() == 1; }
