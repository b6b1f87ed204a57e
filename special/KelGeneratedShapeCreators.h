#pragma once
// The creators of the generated special designs and their New entries of
// the Start dialog under Special: "Create Dome", "Create Spiral Chute",
// "Create Pressure Vessel" and "Create Feeder". Each builds its design
// from millimetre defaults converted to the current length unit and opens
// it in a new special design window.
//
// Windowed: the creators open windows. Main thread only.

#include "shell/KelCreator.h"

#include <string>

class TMDICADChild;

class TklGeneratedShapeCreators {
 public:
  // The keyed texts, the four creators in the registry and their entries.
  static void StartModule();
  static void StopModule();
  // The text of the key, its default wording before the module starts.
  static std::string Text(const char* key);
};

// "Create Dome": the default round dome of 8 gores in a window captioned
// "Dome Design".
class TklDOMDomeCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};

// "Create Spiral Chute": the default spiral, built, shown from the side
// (the YZ view).
class TklSpiralCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};

// "Create Pressure Vessel": the default vessel with its two pipes.
class TklPressureVesselCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};

// "Create Feeder": the default down-pipe with its two branches.
class TklFeederCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};
