#pragma once
// "Import DXF (Center Lines)": the command that imports a centre-line
// drawing through the import dialog into a new duct design window, listed
// in the Open library under "Import".
//
// Windowed. Main thread only.

#include "shell/KelCreator.h"

class TklDXFDUCTIMPORTCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};
