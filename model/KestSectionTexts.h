#pragma once
// The keyed texts of the section shapes: names, dimension labels and the
// names of the ready-made section designs.

#include <array>
#include <string>

class TklText;

class TklSectionTexts {
 public:
  enum Key : int {
    Section,
    RadiusRectangle,
    Type,
    Width,
    Height,
    Radius,
    TLRadius,
    TRRadius,
    BRRadius,
    BLRadius,
    Circle,
    Diameter,
    Rectangle,
    CommonRadiusRectangle,
    RootRadiusRectangle,
    RootRadius,
    HighOval,
    WideOval,
    RectangleSharedRadius,
    RectangleRootRadius,
    CornerRadiusRectangle,
    RectangleDifferingRadii,
    RectangleTLCornerRadius,
    RectangleTRCornerRadius,
    RectangleBLCornerRadius,
    RectangleBRCornerRadius,
    KeyCount
  };

  // Module start-up and shut-down.
  static void Register();
  static void Forget();
  // The current wording; the default before start-up.
  static std::string Wording(Key key);
};
