#pragma once
// A stream filter: every stream operation goes on to an inner stream. It is
// the base of the filters that change geometry on its way (the transformed
// stream, and the solid, scaled and printer streams). The inner stream is a
// reference, never freed with the wrapper; without one the wrapper draws
// nothing.
//
// The compound operations that the base stream reduces to primitives
// (DrawObject, DrawEntityFiltered, DrawCircleSegments, DrawWithColorPacket,
// DrawOwnedGroup, DrawGroup) are not forwarded: they call back into the
// wrapper, so their primitives pass through the filter. DrawEntity lets the
// inner stream bracket the entity, but the entity draws into the wrapper.

#include "drawing/KelCADStream.h"

#include <functional>

class TklWrapperCADStream : public TklCADStream {
 public:
  explicit TklWrapperCADStream(TklCADStream* inner = nullptr) : inner_(inner) {}

  virtual TklCADStream* GetInnerStream() const { return inner_; }
  virtual void SetInnerStream(TklCADStream* inner) { inner_ = inner; }

  void SetPenColor(TklColor color) override;
  TklColor PenColor() const override;
  TklView* View() const override;
  void SetOutputFlag(std::uint8_t flag) override;
  std::uint8_t OutputFlag() const override;
  TklCADStream& InnerStream() override;
  void TransformPoint(const TqmPointRec& point, TqmPointRec& result) const override;
  void TransformFrame(const TqmLineRec& line, TqmLineRec& result) const override;

  void WriteLine(const std::string& text) override;
  void WriteText(const std::string& text) override;
  void NewLine() override;
  void Indent() override;
  void Unindent() override;

  // The inner stream brackets the entity; the entity draws into this stream.
  void DrawEntity(TklEntity* entity, const TklDrawMethod& draw) override;

  void DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset, double margin,
                TklAlignment horizontal, TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                     TklAlignment vertical) override;
  void DrawPoint(const TqmPointRec& point) override;
  void DrawMarker(const TqmPointRec& point, double size) override;
  void DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3, int margin4) override;
  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawLine(const TqmPointRec& start, const TqmPointRec& end) override;
  void DrawFace(const TqmPointListRec& points) override;
  // Forwarded with keep set; the wrapper frees the polygon afterwards unless
  // the caller keeps it.
  void DrawPolyline(TklPolygon* polygon, bool keep) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3) override;
  void DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) override;
  void DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end) override;
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end,
               double radius) override;
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override;

  TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                        const TklMeasurement* measurement) override;
  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first, const TqmPointRec& second,
                                       std::uint8_t fixedValue, double value, const TklUnit* unit,
                                       const TklMeasurement* measurement) override;
  TklDimensionEntity* AddFrameLineDimension(const std::string& name, const TqmLineRec& line, std::uint8_t fixedValue,
                                            double value, const TklUnit* unit,
                                            const TklMeasurement* measurement) override;
  TklDimensionEntity* AddArcDimension(const std::string& name, const TqmArcRec& arc, std::uint8_t fixedValue,
                                      double value) override;
  TklDimensionEntity* AddArcDimensionThrough3Points(const std::string& name, const TqmPointRec& centre,
                                                    const TqmPointRec& start, const TqmPointRec& end,
                                                    std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusEnds(const std::string& name, const TqmPointRec& centre,
                                                          const TqmVectorRec& normal, const TqmPointRec& start,
                                                          const TqmPointRec& end, double radius,
                                                          std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal,
                                                            const TqmVectorRec& startDirection, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  TklDimensionEntity* AddArcDimensionFromFrameRadiusAngles(const std::string& name, const TqmMatrixRec& placement,
                                                           double startAngle, double endAngle, double radius,
                                                           std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreDirectionAngles(const std::string& name, const TqmPointRec& centre,
                                                               const TqmVectorRec& normal, const TqmPointRec& start,
                                                               double startAngle, double endAngle, double radius,
                                                               std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal, double roll, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  TklDimensionEntity* AddLabelDimension(const std::string& name, const std::string& text) override;
  TklDimensionEntity* AddBooleanDimension(const std::string& name, bool value) override;
  TklDimensionEntity* AddIntegerDimension(const std::string& name, int value) override;
  TklDimensionEntity* AddOptionDimension(const std::string& name, TklOptionStrings* options, int selected) override;
  TklDimensionEntity* AddDialogDimension(const std::string& name, TklEventObject* value,
                                         std::unique_ptr<TklEventObject> dialogHandler) override;
  TklDimensionEntities* BeginDimensionGroup(const std::string& name) override;
  TklDimensionEntities* EndDimensionGroup() override;

  void BeginBracketWithArgs(int first, int second) override;
  void EndBracketWithArgs(int first, int second) override;
  void BeginBracket() override;
  void EndBracket() override;
  void BeginSequence() override;
  void EndSequence() override;
  void BeginLayer(TklLayer* layer) override;
  void EndLayer() override;

 protected:
  // The inner stream, or a stream that draws nothing.
  TklCADStream& Inner() const { return inner_ ? *inner_ : idle_; }
  // Hands the polygon on kept, then frees it unless the caller keeps it,
  // also when drawing fails.
  void ForwardPolygon(TklPolygon* polygon, bool keep, const std::function<void(TklPolygon*)>& forward);

 private:
  TklCADStream* inner_;
  mutable TklCADStream idle_;
};
