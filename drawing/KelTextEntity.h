#pragma once
// Texts of the display list: anchored at a point, or laid along a line.
// Each keeps the arguments it was drawn with and replays them.

#include "drawing/KelCanvasTypes.h"
#include "drawing/KelEntity.h"

#include <string>

class TklTextEntity : public TklEntity {
 public:
  TklTextEntity() = default;
  explicit TklTextEntity(std::string text) : text_(std::move(text)) {}
  ARCLUME_ENTITY_CLASS(TklTextEntity)

  const std::string& Text() const { return text_; }
  void Assign(const TklEntity& source) override;

 private:
  std::string text_;
};

class TklTextPointEntity : public TklTextEntity {
 public:
  TklTextPointEntity() = default;
  TklTextPointEntity(std::string text, const TqmPointRec& anchor, double margin, TklAlignment horizontal,
                     TklAlignment vertical)
      : TklTextEntity(std::move(text)),
        anchor_(anchor),
        horizontal_(horizontal),
        vertical_(vertical),
        margin_(margin) {}
  ARCLUME_ENTITY_CLASS(TklTextPointEntity)

  const TqmPointRec& Anchor() const { return anchor_; }

  // Replayed with both pixel offsets 0.
  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

 private:
  TqmPointRec anchor_;
  TklAlignment horizontal_ = 0;
  TklAlignment vertical_ = 0;
  double margin_ = 0;
};

// Drawn white on a black text background; the view keeps those colours.
class TklTextAlignedEntity : public TklTextEntity {
 public:
  TklTextAlignedEntity() = default;
  TklTextAlignedEntity(std::string text, const TqmLineRec& frame, double margin, TklAlignment horizontal,
                       TklAlignment vertical)
      : TklTextEntity(std::move(text)), frame_(frame), horizontal_(horizontal), vertical_(vertical), margin_(margin) {}
  ARCLUME_ENTITY_CLASS(TklTextAlignedEntity)

  const TqmLineRec& Frame() const { return frame_; }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

 private:
  TqmLineRec frame_;
  TklAlignment horizontal_ = 0;
  TklAlignment vertical_ = 0;
  double margin_ = 0;
};
