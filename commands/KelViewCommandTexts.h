#pragma once
// The keyed texts of the commands that work on the view rather than on the
// design: screen picks, zoom window and pan, primitive picks and the
// point-to-point measurement, and the spin of the shown design.

#include <string>

class TklViewCommandTexts {
 public:
  enum Key : int {
    SelectWindow,
    SelectFirstPoint,
    SelectSecondPoint,
    PanView,
    SelectPanFromPoint,
    SelectPanToPoint,
    SelectEntity,
    SelectPointMeasureFrom,
    SelectPointMeasureTo,
    Measurement,
    Point,
    Length,
    Delta,
    SpinDesign,
    KeyCount
  };

  // Module start-up.
  static void Register();
  static void Forget();
  // The current wording; the English default before start-up.
  static std::string Wording(Key key);
};
