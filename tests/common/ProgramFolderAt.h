#pragma once
// The program folder moved to another place for a test's scope, and back
// when the scope ends: the program's Library then lies below that place.

#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"

#include <string>

class ProgramFolderAt {
 public:
  explicit ProgramFolderAt(const std::string& folder) : program_(TklFileGlobals::ProgramFolder()) {
    if (!program_) return;
    before_ = program_->Path();
    program_->SetPath(folder);
  }
  ~ProgramFolderAt() {
    if (program_) program_->SetPath(before_);
  }
  ProgramFolderAt(const ProgramFolderAt&) = delete;
  ProgramFolderAt& operator=(const ProgramFolderAt&) = delete;

  // Whether there was a program folder to move: the file module has started.
  bool Moved() const { return program_ != nullptr; }

 private:
  TklFileRootDirectory* program_;
  std::string before_;
};
