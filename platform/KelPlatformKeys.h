#pragma once
// Virtual key codes, as the key events of our controls carry them: letters
// and digits are their upper-case characters.

#include "platform/KelPlatformEvents.h"

#include <Qt>

class QKeyEvent;

constexpr int KeyBack = 8;
constexpr int KeyTab = 9;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeySpace = 32;
constexpr int KeyPageUp = 33;
constexpr int KeyPageDown = 34;
constexpr int KeyEnd = 35;
constexpr int KeyHome = 36;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112;  // F1 to F12 follow in order

class TklPlatformKeys {
 public:
  // 0 for a key without a code of ours.
  static int FromQt(const QKeyEvent& event);
  static int FromQtKey(int qtKey);
  static Qt::Key ToQt(int key);
  static TklShiftState ShiftFromQt(const QKeyEvent& event);
  static TklShiftState ShiftToOurs(Qt::KeyboardModifiers modifiers);
  static Qt::KeyboardModifiers ShiftToQt(TklShiftState shift);
};
