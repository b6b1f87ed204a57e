#pragma once
// Sets a named setting for the length of a test and puts its default back
// however the test ends.

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"

#include <gtest/gtest.h>

template <class Setting, class Value>
class SettingScope {
 public:
  SettingScope(const char* name, Value value)
      : setting_(dynamic_cast<Setting*>(TklGlobalVariableManager::Current()->FindByName(name))) {
    EXPECT_NE(setting_, nullptr) << name;
    Set(value);
  }
  ~SettingScope() {
    if (setting_ != nullptr) setting_->ResetToDefault();
  }
  SettingScope(const SettingScope&) = delete;
  SettingScope& operator=(const SettingScope&) = delete;

  void Set(Value value) {
    if (setting_ != nullptr) setting_->SetValue(value);
  }

 private:
  Setting* setting_;
};

using IntegerSettingScope = SettingScope<TklIntegerGlobalVariable, int>;
using BooleanSettingScope = SettingScope<TklBooleanGlobalVariable, bool>;
