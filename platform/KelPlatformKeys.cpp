/*
 * Translates key codes and shift states between Qt's values and ours, in both directions. Letters
 * and digits pass unchanged, function keys are shifted by a fixed distance, and the rest are
 * looked up in one table shared by both directions.
 */
#include "platform/KelPlatformKeys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace {

// Searched from the front, so order matters: both Return and Enter become KeyReturn, but KeyReturn
// turns back into Key_Return because that pair comes first.
constexpr std::array<std::pair<int, Qt::Key>, 16> kNamedKeys{{
    {KeyBack, Qt::Key_Backspace}, {KeyTab, Qt::Key_Tab},         {KeyReturn, Qt::Key_Return},
    {KeyEscape, Qt::Key_Escape},  {KeySpace, Qt::Key_Space},     {KeyPageUp, Qt::Key_PageUp},
    {KeyPageDown, Qt::Key_PageDown}, {KeyEnd, Qt::Key_End},      {KeyHome, Qt::Key_Home},
    {KeyLeft, Qt::Key_Left},      {KeyUp, Qt::Key_Up},           {KeyRight, Qt::Key_Right},
    {KeyDown, Qt::Key_Down},      {KeyInsert, Qt::Key_Insert},   {KeyDelete, Qt::Key_Delete},
    {KeyReturn, Qt::Key_Enter},
}};

}  // namespace

int TklPlatformKeys::FromQtKey(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  // Both ranges are consecutive: F5 lies 4 past F1 and gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return KeyF1 + (qtKey - Qt::Key_F1);
  for (const auto& [key, qt] : kNamedKeys)
    if (qt == qtKey) return key;
  return 0;
}

int TklPlatformKeys::FromQt(const QKeyEvent& event) { return FromQtKey(event.key()); }

Qt::Key TklPlatformKeys::ToQt(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<Qt::Key>(key);
  // The upper bound is exclusive: 123 is F12, and 124 falls through to the table.
  if (key >= KeyF1 && key < KeyF1 + 12) return static_cast<Qt::Key>(Qt::Key_F1 + (key - KeyF1));
  for (const auto& [ours, qt] : kNamedKeys)
    if (ours == key) return qt;
  return Qt::Key_unknown;
}

TklShiftState TklPlatformKeys::ShiftFromQt(const QKeyEvent& event) { return ShiftToOurs(event.modifiers()); }

// Other modifiers, such as Meta or the keypad flag, are dropped, so converting there and back
// loses them.
TklShiftState TklPlatformKeys::ShiftToOurs(Qt::KeyboardModifiers modifiers) {
  TklShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ShiftShift;
  if (modifiers & Qt::AltModifier) shift |= ShiftAlt;
  if (modifiers & Qt::ControlModifier) shift |= ShiftCtrl;
  return shift;
}

Qt::KeyboardModifiers TklPlatformKeys::ShiftToQt(TklShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift & ShiftShift) modifiers |= Qt::ShiftModifier;
  if (shift & ShiftAlt) modifiers |= Qt::AltModifier;
  if (shift & ShiftCtrl) modifiers |= Qt::ControlModifier;
  return modifiers;
}
