#pragma once
// Holds the tracked point on a 3D line while the mouse moves freely on the
// screen: the model point follows the mouse along the line as the line is
// seen, not to the nearest point in space. With a clamp the point cannot
// pass that end of the line.

#include "commands/modifiers/KelModify.h"
#include "foundation/KelLine.h"

#include <memory>

class Tkl3DLineModifier : public TklModify {
 public:
  Tkl3DLineModifier(const TqmLineRec& line, bool clampStart, bool clampEnd)
      : line_(line), clampStart_(clampStart), clampEnd_(clampEnd) {}
  static std::unique_ptr<Tkl3DLineModifier> CreateFromPoints(const TqmPointRec& start, const TqmPointRec& end,
                                                             bool clampStart, bool clampEnd);
  static std::unique_ptr<Tkl3DLineModifier> CreateFromLine(const TqmLineRec& line, bool clampStart, bool clampEnd);

  virtual TqmPointRec StartPoint() const { return line_.StartPoint(); }
  virtual TqmPointRec EndPoint() const { return line_.EndPoint(); }
  // The line in device coordinates (z = 0).
  virtual TqmLineRec ScreenLine(TklView& view) const;
  // Model length per device pixel along the line; 0 when the line is seen end-on.
  virtual double ScreenScale(TklView& view) const;
  // The nearest point of the line, clamped as the flags say.
  virtual void ProjectOntoLine(TqmPointRec& point);

  // Without a view, or with the line seen end-on, the nearest point in space.
  void ModifyPoint(TklView* view, TqmPointRec& point) override;

  const TqmLineRec& Line() const { return line_; }
  bool ClampsStart() const { return clampStart_; }
  bool ClampsEnd() const { return clampEnd_; }

  // Lets line entities of the drawing layer create these modifiers.
  static void RegisterAsLineModifier();
  static void UnregisterAsLineModifier();

 protected:
  // Modifiers that move their line as the point moves.
  void SetLine(const TqmLineRec& line) { line_ = line; }
  void SetClamps(bool clampStart, bool clampEnd) {
    clampStart_ = clampStart;
    clampEnd_ = clampEnd;
  }

 private:
  // The device direction of the line's unit direction.
  TqmVectorRec ScreenDirection(TklView& view) const;

  TqmLineRec line_;
  bool clampStart_;
  bool clampEnd_;
};
