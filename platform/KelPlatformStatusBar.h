#pragma once
// A status bar showing one simple text, and a progress bar over a range.

#include "platform/KelPlatformControl.h"

#include <string>

class QLabel;
class QProgressBar;

class TklPlatformStatusBar : public TklPlatformControl {
 public:
  explicit TklPlatformStatusBar(TklPlatformComponent* owner);
  std::string SimpleText() const;
  void SetSimpleText(const std::string& text);

 private:
  QLabel* Label() const;
};

class TklPlatformProgressBar : public TklPlatformControl {
 public:
  // Its "OnMouseDown" event gets the pressed button and the client point.
  explicit TklPlatformProgressBar(TklPlatformComponent* owner);
  ~TklPlatformProgressBar() override;
  int Min() const;
  int Max() const;
  void SetRange(int min, int max);
  int Position() const;
  // Kept inside the range.
  void SetPosition(int position);
  // A press on the bar, as the widget reports it.
  void HandleMouseDown(TklMouseButton button, TklShiftState shift, int x, int y);

 private:
  QProgressBar* Bar() const;
};
