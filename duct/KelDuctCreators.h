#pragma once
// The creators of duct designs and their start entries: "New 3D-CAD
// Design" (Open New Design, then an empty design in a new window), "Open
// 3D-CAD Design" (the open dialog in the duct frame's last folder) and
// "Browse 3D-CAD Designs" (the design browser there). Each is listed under
// ALL and Files.
//
// Main thread only.

#include "shell/KelCreator.h"

class TklDuctNewCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklDuctOpenCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklDuctOpenBrowseCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklDuctCreators {
 public:
  // The keyed texts, the creators in the registry and their entries; the
  // design browser learns to read duct designs.
  static void StartModule();
};
