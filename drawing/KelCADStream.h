#pragma once
// The geometry sink: the one interface through which parts, entities,
// dimensions and pattern results draw themselves. The concrete stream decides
// what a call means (paint through a view, record entities, grow an extents
// box, hit-test, print, write a report).
//
// Every operation has a harmless default: do nothing, answer nil or zero, or
// reduce a compound primitive to MoveTo/LineTo calls of the same stream, so a
// subclass that overrides only MoveTo and LineTo still receives faces,
// polylines, polygons and segmented circles as pen moves.
//
// Ownership: DrawPolyline, DrawPolygon and AddEntity take over the object
// they are handed unless the keep flag is set; AddDialogDimension always
// takes over its dialog handler. A dimension entity an Add...Dimension
// operation returns belongs to the stream's display list; drawing streams
// return nil. Entities passed to DrawEntity and DrawEntityFiltered stay with
// the caller.

#include "drawing/KelCanvasTypes.h"
#include "drawing/KelColor.h"
#include "drawing/KelPointList.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelArc.h"
#include "foundation/KelLine.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TklCADEntity;
class TklDimensionEntities;
class TklDimensionEntity;
class TklDrawColorPacket;
class TklEntity;
class TklLayer;
class TklMeasurement;
class TklObjectFilter;
class TklOptionStrings;
class TklPolygon;
class TklUnit;
class TklView;

class TklCADStream;

// Producers draw into the stream they are called back with. An empty
// producer is skipped.
using TklDrawMethod = std::function<void(TklCADStream& stream)>;
using TklFilteredDrawMethod = std::function<void(TklCADStream& stream, TklObjectFilter* filter)>;
using TklGroupProducer = std::function<void(TklCADStream& stream, TklEventObject* tag, TklEventObject* owner)>;

class TklCADStream : public TklEventObject {
 public:
  virtual std::uint8_t LineType() const;
  // Line entities announce their line type; no stream uses it.
  virtual void SetLineType(std::uint8_t lineType);
  virtual void SetPenColor(TklColor color);
  virtual TklColor PenColor() const;
  virtual TklView* View() const;
  // The factor by which screen-size marks (arrow heads, nodes, grips) scale.
  virtual double SizeFactor() const;
  virtual void SetOutputFlag(std::uint8_t flag);
  virtual std::uint8_t OutputFlag() const;
  virtual bool HasDrawState(int bit) const;
  // Whether lines on the far side of a surface should be left out: a hidden
  // line view asks so. Entities ask the innermost stream.
  virtual bool WantsHiddenLineTreatment() const { return hiddenLines_; }
  virtual void SetHiddenLineTreatment(bool hide) { hiddenLines_ = hide; }
  // The innermost stream: wrappers answer their inner stream's.
  virtual TklCADStream& InnerStream();
  virtual void TransformPoint(const TqmPointRec& point, TqmPointRec& result) const;
  virtual void TransformFrame(const TqmLineRec& line, TqmLineRec& result) const;

  // Report text; every drawing stream ignores it, so producers may mix
  // report text and geometry freely.
  virtual void WriteLine(const std::string& text);
  virtual void WriteText(const std::string& text);
  virtual void NewLine();
  virtual void Indent();
  virtual void Unindent();

  // Let a stream bracket the drawing of one object; the base only calls the
  // method.
  virtual void DrawObject(TklEventObject* object, const TklDrawMethod& draw);
  virtual void DrawEntity(TklEntity* entity, const TklDrawMethod& draw);
  virtual void DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter, const TklFilteredDrawMethod& draw);

  virtual void DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset, double margin,
                        TklAlignment horizontal, TklAlignment vertical);
  virtual void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                             TklAlignment vertical);
  virtual void DrawPoint(const TqmPointRec& point);
  // The circle as "Circle Segments" straight segments, closed on its start.
  virtual void DrawCircleSegments(const TqmCircleRec& circle);
  virtual void DrawMarker(const TqmPointRec& point, double size);
  virtual void DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3, int margin4);
  virtual void MoveTo(const TqmPointRec& point);
  virtual void LineTo(const TqmPointRec& point);
  virtual void DrawLine(const TqmPointRec& start, const TqmPointRec& end);
  // The outline through the points in order, not closed.
  virtual void DrawFace(const TqmPointListRec& points);
  // Pen moves through the points, no closing segment; takes over the polygon
  // unless keep is set.
  virtual void DrawPolyline(TklPolygon* polygon, bool keep);
  virtual void DrawPolygon(TklPolygon* polygon, bool keep);
  virtual void DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3);
  virtual void DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius);
  // The arc runs around the centre from the start point to the end point.
  virtual void DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end);
  virtual void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
                       const TqmPointRec& end, double radius);
  // Draws the entity into this stream and frees it unless keep is set;
  // recording streams adopt it instead.
  virtual TklCADEntity* AddEntity(TklCADEntity* entity, bool keep);

  virtual TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                                const TklMeasurement* measurement);
  virtual TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first,
                                               const TqmPointRec& second, std::uint8_t fixedValue, double value,
                                               const TklUnit* unit, const TklMeasurement* measurement);
  virtual TklDimensionEntity* AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                    std::uint8_t fixedValue, double value, const TklUnit* unit,
                                                    const TklMeasurement* measurement);
  virtual TklDimensionEntity* AddArcDimension(const std::string& name, const TqmArcRec& arc, std::uint8_t fixedValue,
                                              double value);
  virtual TklDimensionEntity* AddArcDimensionThrough3Points(const std::string& name, const TqmPointRec& centre,
                                                            const TqmPointRec& start, const TqmPointRec& end,
                                                            std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddArcDimensionFromCentreRadiusEnds(const std::string& name, const TqmPointRec& centre,
                                                                  const TqmVectorRec& normal, const TqmPointRec& start,
                                                                  const TqmPointRec& end, double radius,
                                                                  std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddArcDimensionFromCentreRadiusAngles(const std::string& name, const TqmPointRec& centre,
                                                                    const TqmVectorRec& normal,
                                                                    const TqmVectorRec& startDirection,
                                                                    double startAngle, double endAngle, double radius,
                                                                    std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                   const TqmMatrixRec& placement, double startAngle,
                                                                   double endAngle, double radius,
                                                                   std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddArcDimensionFromCentreDirectionAngles(
      const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
      double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                                    const TqmVectorRec& normal, double roll,
                                                                    double startAngle, double endAngle, double radius,
                                                                    std::uint8_t fixedValue, double value);
  virtual TklDimensionEntity* AddLabelDimension(const std::string& name, const std::string& text);
  virtual TklDimensionEntity* AddBooleanDimension(const std::string& name, bool value);
  virtual TklDimensionEntity* AddIntegerDimension(const std::string& name, int value);
  virtual TklDimensionEntity* AddOptionDimension(const std::string& name, TklOptionStrings* options, int selected);
  // Always takes over the dialog handler: the base frees it at once.
  virtual TklDimensionEntity* AddDialogDimension(const std::string& name, TklEventObject* value,
                                                 std::unique_ptr<TklEventObject> dialogHandler);
  // One named group at a time; EndDimensionGroup closes and returns it.
  virtual TklDimensionEntities* BeginDimensionGroup(const std::string& name);
  virtual TklDimensionEntities* EndDimensionGroup();

  // Bracket pairs; producers always close them, also when drawing fails.
  virtual void BeginBracketWithArgs(int first, int second);
  virtual void EndBracketWithArgs(int first, int second);
  virtual void BeginBracket();
  virtual void EndBracket();
  virtual void BeginSequence();
  virtual void EndSequence();
  virtual void BeginLayer(TklLayer* layer);
  virtual void EndLayer();

  virtual void DrawWithColorPacket(TklDrawColorPacket* packet, const TklDrawMethod& producer);
  // Everything the producer draws becomes one selectable group of the owner
  // (in recording streams); the base only calls the producer.
  virtual void DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer);
  virtual void DrawGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer);

  // True when "View Solid Accuracy" / "Output Solid Accuracy" hold exactly 1.
  virtual bool ViewSolidAccurate() const;
  virtual bool OutputSolidAccurate() const;

  // The number of segments a circle is drawn with: "Circle Segments", kept
  // within MinCircleSegments .. MaxCircleSegments, since the value comes from
  // the user's configuration file.
  static int CircleSegments();
  static constexpr int MinCircleSegments = 3;
  static constexpr int MaxCircleSegments = 3600;

  // Creates the settings of the geometry sink at start-up.
  static void RegisterSettings();
  static void ForgetSettings();

 private:
  std::uint8_t outputFlag_ = 0;
  bool hiddenLines_ = false;
};
