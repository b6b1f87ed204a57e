// The program's entry: the command line, the platform's application, every
// library's modules in order, then the program object's start-up and the
// message loop until the main window closes.

#include "duct/KelDuctLibrary.h"
#include "foundation/KelStartup.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "shell/KelProgram.h"
#include "shell/KelShellLibrary.h"
#include "special/KelSpecialLibrary.h"

int main(int argc, char** argv) {
  TklSwitches::SetCommandLine(argc, argv);
  // Qt needs its application before any window, the splash included.
  TklPlatformApplication application(argc, argv);
  TklShellLibrary::Start();
  TklDuctLibrary::Start();
  TklSpecialLibrary::StartWindows();
  TklGlimdenProgram program;
  const int code = program.Run();
  TklModuleStartup::StopAll();
  return code;
}
