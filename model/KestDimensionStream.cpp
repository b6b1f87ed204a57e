/*
 * Turns dimension calls into report text. Each operation picks or computes one value, writes the
 * writer's stored prefix, the label and the value, and returns nil because no entity is created.
 * The arc variants build a TqmArcRec from their own kind of input and pass it to AddArcDimension,
 * so the choice of value and the conversion to degrees happen in one place. Groups change the
 * writer's indentation, so each begin needs its end. The prefix is not kept here: the caller must
 * have set it in the writer before drawing.
 */
#include "model/KestDimensionStream.h"

#include "foundation/KelArc.h"
#include "foundation/KelMath.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"

namespace {

// Returns a reference to the pointer, so that Start and Stop can assign through it. It is nil
// outside their span, and BeginDimensionGroup then uses its literal.
TklText*& Group() {
  static TklText* text = nullptr;
  return text;
}

}  // namespace

void DimensionStreamDatatyp::Start() { Group() = CurrentTextClass::CreateText("GROUP_STR", "Group"); }

// The text layer frees the texts.
void DimensionStreamDatatyp::Stop() { Group() = nullptr; }

TklText* DimensionStreamDatatyp::GroupText() { return Group(); }

// The stored prefix must go out first, since it opens the line. With the prefix "Lid." the name
// "Width" and the value text "20" give "Lid.Width: 20".
void DimensionStreamDatatyp::WriteDimensionLine(const std::string& name, const std::string& value) {
  writer_.WriteStoredText();
  writer_.Write(name + ": " + value);
  writer_.NewLine();
}

// Unit and measurement are ignored: the number is written as passed, without conversion.
TklDimensionEntity* DimensionStreamDatatyp::AddFloatDimension(const std::string& name, const TklUnit*, double value,
                                                              const TklMeasurement*) {
  WriteDimensionLine(name, TklStream::FloatText(value));
  return nullptr;
}

// A fixedValue of 1 writes the given value; any other writes the distance between the points. For
// points (0,0,0) and (3,4,0) and a value of 10, fixedValue 1 reports 10 and fixedValue 0 reports
// 5.
TklDimensionEntity* DimensionStreamDatatyp::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                             const TqmPointRec& second, std::uint8_t fixedValue,
                                                             double value, const TklUnit*, const TklMeasurement*) {
  WriteDimensionLine(name, TklStream::FloatText(fixedValue == 1 ? value : first.DistanceTo(second)));
  return nullptr;
}

// Chooses as AddLineDimension does, but the measured length is the one stored in the line record.
TklDimensionEntity* DimensionStreamDatatyp::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                                  std::uint8_t fixedValue, double value, const TklUnit*,
                                                                  const TklMeasurement*) {
  WriteDimensionLine(name, TklStream::FloatText(fixedValue == 1 ? value : line.Length));
  return nullptr;
}

// Both the given value and the arc's sweep are in radians and are converted after the choice, so
// callers must not pass degrees. A quarter circle, with a sweep of about 1.5708, is reported as
// 90.
TklDimensionEntity* DimensionStreamDatatyp::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                            std::uint8_t fixedValue, double value) {
  WriteDimensionLine(name, TklStream::FloatText(RadiansToDegrees(fixedValue == 1 ? value : arc.Sweep())));
  return nullptr;
}

// This and the following arc variants differ only in how the arc is described. The arc is built
// even when fixedValue is 1, although its sweep is then not used.
TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionThrough3Points(const std::string& name,
                                                                          const TqmPointRec& centre,
                                                                          const TqmPointRec& start,
                                                                          const TqmPointRec& end,
                                                                          std::uint8_t fixedValue, double value) {
  return AddArcDimension(name, TqmArcRec().MakeFromCentreStartEnd(centre, start, end), fixedValue, value);
}

TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionFromCentreRadiusEnds(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    const TqmPointRec& end, double radius, std::uint8_t fixedValue, double value) {
  return AddArcDimension(name, TqmArcRec().MakeFromPointsAndNormal(centre, normal, start, end, radius), fixedValue,
                         value);
}

TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return AddArcDimension(name,
                         TqmArcRec().MakeFromDirection(centre, normal, startDirection, startAngle, endAngle, radius),
                         fixedValue, value);
}

// Centre and orientation come together in the placement matrix instead of as separate points and
// vectors.
TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                                 const TqmMatrixRec& placement,
                                                                                 double startAngle, double endAngle,
                                                                                 double radius, std::uint8_t fixedValue,
                                                                                 double value) {
  return AddArcDimension(name, TqmArcRec().MakeFromPlacement(placement, startAngle, endAngle, radius), fixedValue,
                         value);
}

TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return AddArcDimension(name, TqmArcRec().MakeFromStartPoint(centre, normal, start, startAngle, endAngle, radius),
                         fixedValue, value);
}

TklDimensionEntity* DimensionStreamDatatyp::AddArcDimensionFromCentreNormalAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, double roll, double startAngle,
    double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return AddArcDimension(name, TqmArcRec().MakeFromRolledAxis(centre, normal, roll, startAngle, endAngle, radius),
                         fixedValue, value);
}

// The text is written unchanged, so an empty one leaves just the label and its colon.
TklDimensionEntity* DimensionStreamDatatyp::AddLabelDimension(const std::string& name, const std::string& text) {
  WriteDimensionLine(name, text);
  return nullptr;
}

// The writer words the value itself, so WriteDimensionLine is not used; the prefix therefore has
// to be written here first.
TklDimensionEntity* DimensionStreamDatatyp::AddBooleanDimension(const std::string& name, bool value) {
  writer_.WriteStoredText();
  writer_.WriteLabelledBoolean(name + ": ", value, true);
  return nullptr;
}

// Same path as for a boolean: prefix first, then the writer's own labelled form.
TklDimensionEntity* DimensionStreamDatatyp::AddIntegerDimension(const std::string& name, int value) {
  writer_.WriteStoredText();
  writer_.WriteLabelledInteger(name + ": ", value, true);
  return nullptr;
}

// The report shows the name of the selected option, not its number. Without options the value is
// empty, but the line is still written.
TklDimensionEntity* DimensionStreamDatatyp::AddOptionDimension(const std::string& name, TklOptionStrings* options,
                                                               int selected) {
  WriteDimensionLine(name, options ? options->Name(selected) : std::string());
  return nullptr;
}

// The header skips the stored prefix and has no blank after the colon: a group named "Holes" gives
// "Group:Holes". The indent lasts until EndDimensionGroup, and a missing end would shift all later
// lines.
TklDimensionEntities* DimensionStreamDatatyp::BeginDimensionGroup(const std::string& name) {
  const std::string group = Group() ? Group()->GetText() : std::string("Group");
  writer_.WriteLine(group + ":" + name);
  writer_.Indent();
  return nullptr;
}

// Takes back the one level added by BeginDimensionGroup, so it must not be called without it.
TklDimensionEntities* DimensionStreamDatatyp::EndDimensionGroup() {
  writer_.Outdent();
  return nullptr;
}
