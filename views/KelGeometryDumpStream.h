#pragma once
// A CAD stream that lists geometry: every point a figure is drawn through
// becomes one line of the transcript, as a labelled point with an empty
// label (2D while the 3D flag is off). Texts are left out. Lines, polylines
// and face outlines reach it as move-to and line-to calls, so each vertex
// is one line.

#include "drawing/KelCADStream.h"

class TqnTranscript;

class StreamDatatyp : public TklCADStream {
 public:
  // The transcript is not owned.
  explicit StreamDatatyp(TqnTranscript* transcript) : transcript_(transcript) {}

  bool Is3D() const { return threeD_; }
  void Set3D(bool value) { threeD_ = value; }
  bool HasLastPoint() const { return pointValid_; }
  const TqmPointRec& LastPoint() const { return last_; }

  void WriteLine(const std::string& text) override;
  void WriteText(const std::string& text) override;
  void NewLine() override;
  void Indent() override;
  void Unindent() override;
  void MoveTo(const TqmPointRec& point) override { WritePoint(point); }
  void LineTo(const TqmPointRec& point) override { WritePoint(point); }
  void DrawText(const std::string&, const TqmPointRec&, int, int, double, TklAlignment, TklAlignment) override {}
  void DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) override {}

 private:
  void WritePoint(const TqmPointRec& point);

  TqnTranscript* transcript_;
  bool threeD_ = true;
  TqmPointRec last_ = TqmPointRec().Make(0, 0, 0);
  bool pointValid_ = false;
};
