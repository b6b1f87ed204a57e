#pragma once
// The program as a user starts it, in this process and on a real X server:
// a fresh home folder for its settings, the command line, the platform's
// application, every library's modules, then the program object's own
// start-up (settings, language, splash) and its main window, shown. The
// start-up options dialog of a first start is answered with OK. Web
// requests fail at once, as on a machine without a network.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformForm.h"

#include <QColor>
#include <memory>

class TMainForm;
class TklPlatformApplication;
class TklGlimdenProgram;

class TklRoadProgram : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static TMainForm& Main();
  // The main window made the active one, as a user's click makes it: a road
  // starts there, whichever window the road before left active.
  static void Activate();
  // What the empty document area shows on the screen, read once the main
  // window was on screen with no child window open.
  static QColor EmptyAreaColour();

 private:
  std::unique_ptr<TemporaryFolder> home_;
  std::unique_ptr<TklPlatformApplication> application_;
  std::unique_ptr<TklGlimdenProgram> program_;
  std::unique_ptr<TklPlatformForm> main_;
};
