#pragma once
// A scroll bar, horizontal or vertical, with its range, position and steps.
// OnChange runs when a person moves it (or SetPosition changes it), OnEnter
// when it takes the focus.

#include "platform/KelPlatformControl.h"

class QScrollBar;

enum class TklScrollBarKind : std::uint8_t { Horizontal = 0, Vertical = 1 };

class TklPlatformScrollBar : public TklPlatformControl {
 public:
  explicit TklPlatformScrollBar(TklPlatformComponent* owner);

  TklScrollBarKind Kind() const;
  void SetKind(TklScrollBarKind kind);
  int Min() const;
  void SetMin(int value);
  int Max() const;
  void SetMax(int value);
  int Position() const;
  // Runs OnChange when the position changes.
  void SetPosition(int value);
  int SmallChange() const;
  void SetSmallChange(int value);
  int LargeChange() const;
  void SetLargeChange(int value);
  // Runs OnEnter, as taking the focus does.
  void Enter() { FireEvent("OnEnter"); }

 private:
  QScrollBar* Bar() const;
};
