#pragma once
// The help pages shipped beside the program, found as the program finds
// them under its help file's name; what was set before is put back, and
// the help window closed, when the road ends.

#include "shell/KelHelp.h"
#include "shell/KelProgram.h"

#include <filesystem>
#include <string>

class ShippedHelp {
 public:
  ShippedHelp() : helpFile_(TklProgramValues::HelpFileName()) {
    TklProgramValues::SetHelpFileName("Morvane.chm");
    TklHelp::SetFolder(std::filesystem::path(ARCLUME_HELP_DIR).parent_path().string());
  }
  ~ShippedHelp() {
    delete THelpViewerForm::Current();
    TklHelp::SetFolder("");
    TklProgramValues::SetHelpFileName(helpFile_);
  }
  ShippedHelp(const ShippedHelp&) = delete;
  ShippedHelp& operator=(const ShippedHelp&) = delete;

 private:
  std::string helpFile_;
};
