#pragma once
// The frame of the duct design windows, the program's main design type:
// it opens ".k6z" duct design files (also when named on the command line,
// in any case of the extension) into design windows with a duct design
// manager that keeps an undo ring, shows the main window's bar progress and
// welds the design when the window opens.
//
// Windowed: a frame. Main thread only.

#include "shell/KelPartCADComponentFrame.h"

#include <memory>
#include <string>

class Ductsetyp;

class TDuctToolBarFrame : public TklPartCADComponentFrame {
 public:
  explicit TDuctToolBarFrame(TklPlatformComponent* owner);
  // Registers the frame class with the design types.
  static void StartModule();

  // The design read from the file, every part in outline; nil with the
  // reason when it cannot be read.
  static std::unique_ptr<Ductsetyp> LoadDuctDesign(const std::string& fileName, TklLoadError& reason);
  // A new window of the design read from the file, named after it.
  TMDICADChild* LoadDesignFile(const std::string& fileName, TklLoadError& reason) override;
  TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) override;
  // ".k6z" in any case: opened, its window maximized.
  StartupOpen OpenStartupFile(const std::string& fileName, TklLoadError& reason) override;
};
