#pragma once
// The colour-valued setting. The settings file holds it as its decimal
// integer (white is 16777215).

#include "drawing/KelColor.h"
#include "foundation/KelGlobals.h"

#include <functional>
#include <string>

class TklColorGlobalVariable : public TklGlobalVariable {
 public:
  using Getter = std::function<TklColor()>;
  using Setter = std::function<void(TklColor)>;

  // Value and default are the colour; registered with the manager (the
  // global one when none is given), which owns the setting.
  static TklColorGlobalVariable* Create(TklColor defaultColor, std::string name,
                                        TklGlobalVariableManager* manager = nullptr);

  std::string ValueText() override;
  // Only a whole integer text naming a colour (0 .. 16777215) is taken;
  // anything else leaves the colour unchanged. During a load it is noted as
  // a load problem, and a number that is no colour sets the default, as an
  // out-of-range value does.
  void SetValueText(const std::string& text) override;
  void ResetToDefault() override;
  void StoreAsDefault() override;
  // The getter hook, when set, replaces the current value first. Reading a
  // colour is not reported to the manager.
  TklColor Value();
  // Stores the colour, calls the setter hook, fires value-changed (always)
  // and marks the settings modified when the colour differs.
  void SetValue(TklColor color);
  TklColor Color() { return Value(); }
  TklColor DefaultValue() const { return default_; }
  void SetGetterHook(Getter getter) { getter_ = std::move(getter); }
  void SetSetterHook(Setter setter) { setter_ = std::move(setter); }

 private:
  TklColorGlobalVariable(TklColor defaultColor, std::string name, TklGlobalVariableManager* manager);

  TklColor value_;
  TklColor default_;
  Getter getter_;
  Setter setter_;
};
