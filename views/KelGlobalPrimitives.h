#pragma once
// A float holder that reads a float setting each time it is asked, so that a
// CAD scale follows the setting as it changes.

#include "foundation/KelPrimitive.h"

class TklFloatGlobalVariable;

class TqmGlobalFloat : public TqmFloat {
 public:
  // The setting is not owned; it lives as long as its module. None answers 0.
  explicit TqmGlobalFloat(TklFloatGlobalVariable* setting) : setting_(setting) {}

  double Value() const override;
  std::unique_ptr<TqmFloat> Clone() const override { return std::make_unique<TqmGlobalFloat>(setting_); }
  TklFloatGlobalVariable* Setting() const { return setting_; }

 private:
  TklFloatGlobalVariable* setting_;
};
