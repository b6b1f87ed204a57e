#pragma once
// A splitter lays its child controls side by side (or one above the other)
// in the order they are placed, with bars between them that a person drags.

#include "platform/KelPlatformControl.h"

#include <vector>

class QSplitter;

class TklPlatformSplitter : public TklPlatformControl {
 public:
  explicit TklPlatformSplitter(TklPlatformComponent* owner);
  bool Vertical() const;
  // Vertical puts the panes one above the other.
  void SetVertical(bool vertical);
  // The panes' widths (heights when vertical), in order.
  std::vector<int> Sizes() const;
  void SetSizes(const std::vector<int>& sizes);

 protected:
  void InsertChildWidget(TklPlatformControl* child) override;

 private:
  QSplitter* Splitter() const;
};
