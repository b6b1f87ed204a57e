#pragma once
// What the views tests share: a canvas that records the pen colour of every
// line end it draws, a colour packet whose pen colour of each draw state is
// the state's number (so the recorded colours are the draw states), lines
// and dimensions that draw one line, an overlay and a rubber-band action.

#include "commands/KelAction.h"
#include "commands/KelCADOverlay.h"
#include "drawing/KelCanvas.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelView.h"

#include <functional>
#include <string>
#include <vector>

struct StrokeRec {
  double X = 0;
  double Y = 0;
  TklColor Pen = 0;
  TklPenMode Mode = TklPenMode::Copy;
};

class StrokeCanvas : public TklCanvas {
 public:
  void SetPenMode(TklPenMode mode) override { mode_ = mode; }
  TklPenMode PenMode() const override { return mode_; }
  void SetPenColor(TklColor color) override { pen_ = color; }
  TklColor PenColor() const override { return pen_; }
  void MoveTo(double, double) override {}
  void LineTo(double x, double y) override { Strokes.push_back({x, y, pen_, mode_}); }

  // The draw states of the strokes, each run of one state once.
  std::vector<int> StateRuns() const {
    std::vector<int> runs;
    for (const StrokeRec& stroke : Strokes) {
      if (runs.empty() || runs.back() != static_cast<int>(stroke.Pen)) runs.push_back(static_cast<int>(stroke.Pen));
    }
    return runs;
  }

  std::vector<StrokeRec> Strokes;

 private:
  TklPenMode mode_ = TklPenMode::Copy;
  TklColor pen_ = 0;
};

// Pen colour n for draw state n.
inline std::unique_ptr<TklDrawColorPacket> StateNumberPacket() {
  auto packet = std::make_unique<TklDrawColorPacket>();
  for (int state = 0; state < TklDrawColorPacket::StateCount; ++state) packet->SetPenColor(state, static_cast<TklColor>(state));
  return packet;
}

inline TqmPointRec ViewPoint(double x, double y, double z = 0) { return TqmPointRec().Make(x, y, z); }

inline TklLineEntity* NewLine(double x1, double y1, double x2, double y2) {
  return new TklLineEntity(ViewPoint(x1, y1), ViewPoint(x2, y2));
}

// A dimension that draws one line.
class StrokeDimension : public TklDimensionEntity {
 public:
  StrokeDimension() = default;
  StrokeDimension(double x, TklEventObject* owner) : x_(x) { SetOwner(owner); }
  ARCLUME_ENTITY_CLASS(StrokeDimension)
  void Draw(TklCADStream& stream) override { stream.DrawLine(ViewPoint(x_, 0), ViewPoint(x_, 5)); }

 private:
  double x_ = 0;
};

// An entity that runs a call when drawn, after drawing one line.
class CallingEntity : public TklEntity {
 public:
  CallingEntity() = default;
  explicit CallingEntity(std::function<void()> call) : call_(std::move(call)) {}
  ARCLUME_ENTITY_CLASS(CallingEntity)
  void Draw(TklCADStream& stream) override {
    stream.DrawLine(ViewPoint(0, 0), ViewPoint(1, 1));
    if (call_) call_();
  }

 private:
  std::function<void()> call_;
};

// Draws one device line as its overlay.
class LineOverlay : public TklCADOverlay {
 public:
  void ResetOverlay() override { ++Resets; }
  void DrawOverlay(TklDrawPacket* packet) override { packet->View()->DeviceLine(0, 0, 9, 9), ++Draws; }
  void EraseOverlay(TklDrawPacket* packet) override { packet->View()->DeviceLine(0, 0, 9, 9), ++Erases; }
  int Resets = 0;
  int Draws = 0;
  int Erases = 0;
};

// A rubber band of one device line.
class LineBandAction : public TklAction {
 public:
  void Draw(TklDrawPacket* packet) override { packet->View()->DeviceLine(1, 1, 8, 1); }
};

// A view whose matrix can be set; setting it announces the turn.
class TurningView : public TklView {
 public:
  void GetViewMatrix(TqmMatrixRec& matrix) const override { matrix = matrix_; }
  void SetViewMatrix(const TqmMatrixRec& matrix) override {
    matrix_ = matrix;
    SignalViewMatrixChanged();
  }

 private:
  TqmMatrixRec matrix_ = TqmMatrixRec().SetIdentity();
};

// Counts the firings of the signals it listens to; the last arguments' first
// item is kept.
class FiringCounter : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs* args) {
    ++Count;
    First = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  }
  void Listen(TklEventObject* source, const TklSignalKey& signal) {
    source->ConnectKind0(this, signal, TklHandler(this, TKL_OPERATION(FiringCounter, Heard)));
  }
  int Count = 0;
  TklObject* First = nullptr;
};
