#pragma once
// One batch of setting changes: the configuration file is written once,
// when the outermost batch closes, however the changes end.

#include "foundation/KelGlobals.h"

class TklSettingsBatch {
 public:
  explicit TklSettingsBatch(TklGlobalVariableManager* manager) : manager_(manager) {
    if (manager_) manager_->BeginUpdate();
  }
  ~TklSettingsBatch() {
    if (manager_) manager_->EndUpdate();
  }
  TklSettingsBatch(const TklSettingsBatch&) = delete;
  TklSettingsBatch& operator=(const TklSettingsBatch&) = delete;

 private:
  TklGlobalVariableManager* manager_;
};
