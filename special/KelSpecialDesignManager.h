#pragma once
// The design manager of the special design windows: their parts are
// generated shapes, so "WeldAll" shows every part's requested (welded)
// representation and "OutlineAll" its outline, each then regenerating the
// display; the selected-parts forms do the same for the selection. A change
// of the design updates the representations when "Editor Update" is on and
// zooms to them when "Editor Zoom Extents" is.
//
// Non-visual.

#include "commands/managers/KelPartDesignManager.h"

#include <cstdint>
#include <memory>

class TklSpecialDesignManager : public TklPartDesignManager {
 public:
  using TklPartDesignManager::TklPartDesignManager;
  // Declares the tables.
  static std::unique_ptr<TklSpecialDesignManager> Make(std::uint32_t options);
  // The keyed texts of the operations.
  static void StartModule();
  static void StopModule();

  virtual void OutlineAll();
  virtual void OutlineSelected();
  virtual void WeldAll();
  virtual void WeldSelected();
  virtual void ExecuteOutlineAll(TklOperation*) { OutlineAll(); }
  virtual void ExecuteOutlineSelected(TklOperation*) { OutlineSelected(); }
  virtual void ExecuteWeldAll(TklOperation*) { WeldAll(); }
  virtual void ExecuteWeldSelected(TklOperation*) { WeldSelected(); }

  void NotifyDesignChanged() override;
  void DeclareOperations() override;
};
