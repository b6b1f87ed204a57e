/*
 * Forwards stream operations to an inner stream, so that a derived class needs to override only
 * what it wants to change. The wrapper holds no colour, flag, indent or group state of its own;
 * that is left to the inner stream. Two paths do more than forward: DrawEntity leads the drawing
 * of an entity back through the wrapper, and ForwardPolygon keeps the duty of freeing a polygon on
 * this side. Calls that come in pairs must therefore reach the same inner stream.
 */
#include "drawing/KelWrapperCADStream.h"

#include "drawing/KelPolygon.h"

// The colour is set on the inner stream itself, so it also applies to anything drawn into that
// stream directly, and it stays set after the wrapper is gone.
void TklWrapperCADStream::SetPenColor(TklColor color) { Inner().SetPenColor(color); }

TklColor TklWrapperCADStream::PenColor() const { return Inner().PenColor(); }

// The inner stream's answer is passed on unchecked, so callers must expect nil when it has no
// view.
TklView* TklWrapperCADStream::View() const { return Inner().View(); }

void TklWrapperCADStream::SetOutputFlag(std::uint8_t flag) { Inner().SetOutputFlag(flag); }

std::uint8_t TklWrapperCADStream::OutputFlag() const { return Inner().OutputFlag(); }

// Follows nested wrappers to the end of the chain. If wrapper A holds wrapper B and B holds
// nothing, A asks B and B answers itself.
TklCADStream& TklWrapperCADStream::InnerStream() { return inner_ ? inner_->InnerStream() : *this; }

void TklWrapperCADStream::TransformPoint(const TqmPointRec& point, TqmPointRec& result) const {
  // The wrapper adds no transformation of its own; the inner stream alone fills the result.
  Inner().TransformPoint(point, result);
}

void TklWrapperCADStream::TransformFrame(const TqmLineRec& line, TqmLineRec& result) const {
  Inner().TransformFrame(line, result);
}

void TklWrapperCADStream::WriteLine(const std::string& text) { Inner().WriteLine(text); }

void TklWrapperCADStream::WriteText(const std::string& text) { Inner().WriteText(text); }

void TklWrapperCADStream::NewLine() { Inner().NewLine(); }

// No level is counted here, so each Indent needs its Unindent on the same inner stream, or later
// lines stay shifted.
void TklWrapperCADStream::Indent() { Inner().Indent(); }

void TklWrapperCADStream::Unindent() { Inner().Unindent(); }

void TklWrapperCADStream::DrawEntity(TklEntity* entity, const TklDrawMethod& draw) {
  // An empty function would throw when called, so the entity is dropped before the inner stream
  // hears of it.
  if (!draw) return;
  // The inner stream does its own work around the entity, but the callback ignores the stream it
  // is given and draws into this wrapper. Passing draw on directly would let the entity's output
  // bypass the overrides of a derived class. Since draw is captured by reference, the callback is
  // valid only until this call returns; an inner stream must not store it.
  Inner().DrawEntity(entity, [this, &draw](TklCADStream&) { draw(*this); });
}

void TklWrapperCADStream::DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset,
                                   double margin, TklAlignment horizontal, TklAlignment vertical) {
  // Both offsets are handed on; whether they have an effect depends on the inner stream.
  // TklViewCADStream, for one, replaces them with zeros.
  Inner().DrawText(text, anchor, xOffset, yOffset, margin, horizontal, vertical);
}

void TklWrapperCADStream::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                        TklAlignment horizontal, TklAlignment vertical) {
  Inner().DrawFrameText(line, text, margin, horizontal, vertical);
}

void TklWrapperCADStream::DrawPoint(const TqmPointRec& point) { Inner().DrawPoint(point); }

void TklWrapperCADStream::DrawMarker(const TqmPointRec& point, double size) { Inner().DrawMarker(point, size); }

void TklWrapperCADStream::DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3, int margin4) {
  Inner().DrawPointBox(point, margin1, margin2, margin3, margin4);
}

// The wrapper does not record the position, so a derived class that alters points has to treat
// MoveTo and LineTo alike, or the line starts at an unaltered point.
void TklWrapperCADStream::MoveTo(const TqmPointRec& point) { Inner().MoveTo(point); }

void TklWrapperCADStream::LineTo(const TqmPointRec& point) { Inner().LineTo(point); }

void TklWrapperCADStream::DrawLine(const TqmPointRec& start, const TqmPointRec& end) { Inner().DrawLine(start, end); }

void TklWrapperCADStream::DrawFace(const TqmPointListRec& points) { Inner().DrawFace(points); }

// Lends the polygon to the forward function and afterwards frees it if the caller gave it away. A
// nil polygon ends the call early, so the inner stream is not called at all.
void TklWrapperCADStream::ForwardPolygon(TklPolygon* polygon, bool keep,
                                         const std::function<void(TklPolygon*)>& forward) {
  if (!polygon) return;
  struct Handover {
    TklPolygon* Polygon;
    bool Keep;
    // The destructor runs on a normal return and also while an exception from forward passes
    // through, so a handed-over polygon is freed in both cases.
    ~Handover() {
      if (!Keep) TklEventObject::FreeIfAssigned(Polygon);
    }
  } handover{polygon, keep};
  forward(polygon);
}

void TklWrapperCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  // The inner stream is told to keep the polygon whatever the caller said, because Handover does
  // the freeing. With keep false the inner stream draws, then Handover frees once; passing false
  // on would free it twice. With keep true neither side frees it.
  ForwardPolygon(polygon, keep, [this](TklPolygon* p) { Inner().DrawPolyline(p, true); });
}

void TklWrapperCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  // Ownership runs as in DrawPolyline: the true given here must stay, or the polygon would be
  // freed on both sides.
  ForwardPolygon(polygon, keep, [this](TklPolygon* p) { Inner().DrawPolygon(p, true); });
}

void TklWrapperCADStream::DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2,
                                                   const TqmPointRec& p3) {
  // Circles and arcs go on as they are, not cut into segments. With a TklViewCADStream inside,
  // nothing appears on screen.
  Inner().DrawCircleThrough3Points(p1, p2, p3);
}

void TklWrapperCADStream::DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) {
  Inner().DrawCircle(centre, normal, radius);
}

void TklWrapperCADStream::DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start,
                                                const TqmPointRec& end) {
  Inner().DrawArcThrough3Points(centre, start, end);
}

void TklWrapperCADStream::DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
                                  const TqmPointRec& end, double radius) {
  Inner().DrawArc(centre, normal, start, end, radius);
}

TklCADEntity* TklWrapperCADStream::AddEntity(TklCADEntity* entity, bool keep) {
  // Unlike polygons, the entity goes on with the caller's own keep flag, so the inner stream
  // decides its fate. After a call with keep false the wrapper must not touch the entity; only the
  // returned pointer counts, and it may be nil.
  return Inner().AddEntity(entity, keep);
}

TklDimensionEntity* TklWrapperCADStream::AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                                           const TklMeasurement* measurement) {
  // The result comes from the inner stream and is nil when that is a TklViewCADStream, so callers
  // must test it before use.
  return Inner().AddFloatDimension(name, unit, value, measurement);
}

TklDimensionEntity* TklWrapperCADStream::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                          const TqmPointRec& second, std::uint8_t fixedValue,
                                                          double value, const TklUnit* unit,
                                                          const TklMeasurement* measurement) {
  // The flag fixedValue and the value travel together and unchanged; the wrapper neither measures
  // the distance between the points nor compares it with the value.
  return Inner().AddLineDimension(name, first, second, fixedValue, value, unit, measurement);
}

TklDimensionEntity* TklWrapperCADStream::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                               std::uint8_t fixedValue, double value,
                                                               const TklUnit* unit, const TklMeasurement* measurement) {
  return Inner().AddFrameLineDimension(name, line, fixedValue, value, unit, measurement);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                         std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimension(name, arc, fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionThrough3Points(const std::string& name,
                                                                       const TqmPointRec& centre,
                                                                       const TqmPointRec& start, const TqmPointRec& end,
                                                                       std::uint8_t fixedValue, double value) {
  // The arc variants are not reduced to one common form here: each goes to its namesake, so the
  // inner stream sees the arguments as the producer gave them. A derived class that wants to alter
  // arc dimensions has to override each variant.
  return Inner().AddArcDimensionThrough3Points(name, centre, start, end, fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionFromCentreRadiusEnds(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    const TqmPointRec& end, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreRadiusEnds(name, centre, normal, start, end, radius, fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreRadiusAngles(name, centre, normal, startDirection, startAngle, endAngle,
                                                       radius, fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                              const TqmMatrixRec& placement,
                                                                              double startAngle, double endAngle,
                                                                              double radius, std::uint8_t fixedValue,
                                                                              double value) {
  // Angles and radius are passed without a range check or a change of unit.
  return Inner().AddArcDimensionFromFrameRadiusAngles(name, placement, startAngle, endAngle, radius, fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreDirectionAngles(name, centre, normal, start, startAngle, endAngle, radius,
                                                          fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddArcDimensionFromCentreNormalAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, double roll, double startAngle,
    double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreNormalAngles(name, centre, normal, roll, startAngle, endAngle, radius,
                                                       fixedValue, value);
}

TklDimensionEntity* TklWrapperCADStream::AddLabelDimension(const std::string& name, const std::string& text) {
  return Inner().AddLabelDimension(name, text);
}

TklDimensionEntity* TklWrapperCADStream::AddBooleanDimension(const std::string& name, bool value) {
  return Inner().AddBooleanDimension(name, value);
}

TklDimensionEntity* TklWrapperCADStream::AddIntegerDimension(const std::string& name, int value) {
  return Inner().AddIntegerDimension(name, value);
}

TklDimensionEntity* TklWrapperCADStream::AddOptionDimension(const std::string& name, TklOptionStrings* options,
                                                            int selected) {
  // The options pointer is only passed through; the wrapper neither frees it nor holds on to it.
  return Inner().AddOptionDimension(name, options, selected);
}

TklDimensionEntity* TklWrapperCADStream::AddDialogDimension(const std::string& name, TklEventObject* value,
                                                            std::unique_ptr<TklEventObject> dialogHandler) {
  // The handler has a single owner and cannot be copied, so it must be moved on; afterwards the
  // wrapper holds nothing of it.
  return Inner().AddDialogDimension(name, value, std::move(dialogHandler));
}

TklDimensionEntities* TklWrapperCADStream::BeginDimensionGroup(const std::string& name) {
  // The wrapper does not track open groups, so it cannot notice a missing EndDimensionGroup; the
  // caller has to balance the pair, also when drawing between them raises.
  return Inner().BeginDimensionGroup(name);
}

TklDimensionEntities* TklWrapperCADStream::EndDimensionGroup() { return Inner().EndDimensionGroup(); }

// Both numbers are passed in the same order and are not compared with those of the closing call.
void TklWrapperCADStream::BeginBracketWithArgs(int first, int second) { Inner().BeginBracketWithArgs(first, second); }

void TklWrapperCADStream::EndBracketWithArgs(int first, int second) { Inner().EndBracketWithArgs(first, second); }

void TklWrapperCADStream::BeginBracket() { Inner().BeginBracket(); }

void TklWrapperCADStream::EndBracket() { Inner().EndBracket(); }

void TklWrapperCADStream::BeginSequence() { Inner().BeginSequence(); }

void TklWrapperCADStream::EndSequence() { Inner().EndSequence(); }

// The layer is borrowed for the call: the wrapper neither stores nor frees it.
void TklWrapperCADStream::BeginLayer(TklLayer* layer) { Inner().BeginLayer(layer); }

// No layer is named here, so the inner stream must know from its own state which one to end.
void TklWrapperCADStream::EndLayer() { Inner().EndLayer(); }
