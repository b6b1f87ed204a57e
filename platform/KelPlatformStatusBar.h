#pragma once
// A status bar showing one simple text, and a progress bar over a range.

#include "platform/KelPlatformControl.h"

#include <string>

class QLabel;
class QObject;
class QProgressBar;

class TklPlatformStatusBar : public TklPlatformControl {
 public:
  explicit TklPlatformStatusBar(TklPlatformComponent* owner);
  ~TklPlatformStatusBar() override;
  std::string SimpleText() const;
  void SetSimpleText(const std::string& text);

  // Automatic hints: while the mouse rests on a menu item or a control of
  // the status bar's window that has a hint, the bar shows that hint in
  // place of its simple text, which comes back when the mouse leaves.
  bool AutoHint() const { return hintFilter_ != nullptr; }
  void SetAutoHint(bool autoHint);
  // What the bar shows now: the hint, or else the simple text.
  std::string ShownText() const;

 private:
  QLabel* Label() const;
  void ShowHint(const std::string& hint);

  std::string simpleText_;
  std::string hint_;
  QObject* hintFilter_ = nullptr;  // owned by the bar's widget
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
