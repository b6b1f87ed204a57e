#pragma once
// The keyed texts of the generated special shapes: the names of their
// parameters, groups and options. Until the module starts, each answers its
// default wording.

#include <string>

class TklShapeTexts {
 public:
  enum Key {
    Length,
    WidthEccent,
    HeightEccent,
    Twisted,
    RadialInc,
    FiniteInc,
    Seam,
    End,
    Width,
    Height,
    Scale,
    Ellipse,
    Symmetry,
    Symmetric,
    Asymmetric,
    ShowRadial,
    None,
    Ends,
    Arcs,
    All,
    SeamSeg,
    Arc,
    Rad,
    Radius,
    Oval,
    Coils,
    HelixDirection,
    Anticlockwise,
    Clockwise,
    TurnAngle,
    StartDiameter,
    FinalDiameter,
    TopRadius,
    BottomRadius,
    EndType,
    Segments,
    HalfAngle,
    FullAngle,
    InclineAngle,
    Spiral,
    Pipe,
    Vessel,
    PressureVessel,
    Main,
    Feeder,
    KeyCount
  };

  static void Start();
  static void Stop();
  static std::string Wording(Key key);
};
