#pragma once
// A stream that draws nothing and collects the model-space bounding box of
// what is drawn into it. Only text anchors and pen moves count, so everything
// the sink reduces to pen moves (lines, faces, polylines, segmented circles,
// entities) is covered; points, markers, boxes, frame texts, circles and arcs
// given as such, and dimensions are not.

#include "drawing/KelCADStream.h"
#include "drawing/KelExtentsBox.h"

class TklExtentsCADStream : public TklCADStream {
 public:
  TklExtentsCADStream() = default;
  // A stream whose box covers the entity; the entity stays with the caller.
  static std::unique_ptr<TklExtentsCADStream> CreateOfEntity(TklEntity* entity);

  // The anchor grows the box; the text's own extent does not.
  void DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset, double margin,
                TklAlignment horizontal, TklAlignment vertical) override;
  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;

  // Whether any point was recorded.
  virtual bool IsValid() const { return box_.Valid; }
  virtual TqmXYZArray GetMin3() const { return box_.GetExtentsBoxMin3(); }
  virtual TqmXYZArray GetMax3() const { return box_.GetExtentsBoxMax3(); }
  virtual TqmXYZArray GetCentre3() const { return box_.GetExtentsBoxCentre3(); }
  virtual TqmPointRec GetMin() const { return box_.Min; }
  virtual TqmPointRec GetMax() const { return box_.Max; }
  virtual TqmPointRec GetCentre() const { return box_.GetExtentsBoxCentre(); }
  // Max - Min; zero for an empty box.
  virtual TqmPointRec GetSize() const { return box_.GetExtentsBoxSize(); }
  virtual void AddPoint(const TqmPointRec& point) { box_.AddExtentsBoxPoint(point); }
  // Nothing for an invalid box.
  virtual void AddBox(const TqmExtentsBoxRec& box) { box_.MergeExtentsBox(box); }
  // Grows the given box by this stream's box; nothing when this one is empty.
  virtual void MergeInto(TqmExtentsBoxRec& box) const { box.MergeExtentsBox(box_); }
  const TqmExtentsBoxRec& Box() const { return box_; }

  // The centre and corners of what the entity draws; the zero point for an
  // entity that draws nothing.
  static TqmPointRec CentreOf(TklEntity* entity);
  static TqmPointRec MinOf(TklEntity* entity);
  static TqmPointRec MaxOf(TklEntity* entity);

 private:
  TqmExtentsBoxRec box_;
};
