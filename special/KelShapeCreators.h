#pragma once
// The creators of the generated special shapes and their New entries of
// the Start dialog under Special: "Create Ellipse", "Create Asymmetric
// Oval", "Create Symmetric Oval" and "Create Helix Chute". Each makes its
// shape from millimetre defaults scaled to the current length unit and
// opens it in a new special design window.
//
// Windowed: the creators open windows. Main thread only.

#include "shell/KelCreator.h"

#include <functional>
#include <memory>
#include <string>

class Assemblytyp;
class SpecialPartyp;
class TMDICADChild;
class TklText;

class TklShapeCreators {
 public:
  // The keyed texts, the four creators in the registry and their entries.
  static void StartModule();
  static void StopModule();

  // The text of the key, its default wording before the module starts.
  static std::string Text(const char* key);

  // Runs a special design wizard on the part with the caption and help
  // keyword; answers the part as edited after OK, none after Cancel. The
  // module registers the special design wizard; none, nothing is run.
  using WizardRunner = std::function<std::unique_ptr<SpecialPartyp>(
      const std::string& caption, const std::string& helpKeyword, std::unique_ptr<SpecialPartyp> part)>;
  static void SetWizardRunner(WizardRunner runner);
  static const WizardRunner& GetWizardRunner();

  // The special frame opens the design, which it takes over, in a new
  // window with the help keyword, zoomed to the design's extents; nil, the
  // design freed, without the special frame.
  static TMDICADChild* OpenInWindow(std::unique_ptr<Assemblytyp> design, const std::string& helpKeyword);
};

// "Create Ellipse": an untwisted elliptical duct, near 205 x 118 mm, far
// 170 x 98 mm, 182 mm long.
class TklEllipseCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
  // "Ellipse Wizard" on a twisted duct, near 200 x 118 mm, far 165 x 98 mm;
  // after OK the edited ellipse opens in a special window, as "Create
  // Ellipse" opens its own, so that it is welded, unfolded and kept like it.
  // The wizard's answer: 1 after OK, 0 after Cancel or without a wizard.
  virtual int RunWizard();
};

// "Create Asymmetric Oval": R1 50, R2 100, D 250, B1 -300, B2 250 mm, 200
// mm long. Its other entry opens the two-circle arc polygon of the same
// ends.
class TklAsymmetricOvalCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
  virtual TMDICADChild* CreateArcPolygonInWindow();
};

// "Create Symmetric Oval": R 50, D 250, B 250 mm, 200 mm long.
class TklSymmetricOvalCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};

// "Create Helix Chute": its base and inner and outer sides on one default
// designer, in a window captioned "Helix Chute Design".
class TklHelixCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent*) override { (void)CreateInWindow(); }
  virtual TMDICADChild* CreateInWindow();
};
