#pragma once
// The creators of parametric designs and their start entries, listed
// under ALL and Files before the duct designs': "New Parametric Library
// Design" opens a library design chosen in the parametric frame's open
// dialog as a new, unnamed design; "Open Parametric Library Design" opens
// one under its own name. "Browse Parametric Library Designs", in each
// library, does the same through the design browser.
//
// Main thread only.

#include "shell/KelCreator.h"

class TklParametricNewCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklParametricOpenCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklParametricNewBrowseCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklParametricOpenBrowseCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
};

class TklParametricCreators {
 public:
  // The keyed texts, the creators in the registry and their entries; the
  // design browser learns to read parametric definitions.
  static void StartModule();
};
