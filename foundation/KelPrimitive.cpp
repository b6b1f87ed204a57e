/*
 * Copies the getter, not a value, so an assigned or cloned holder still asks afresh.
 */
#include "foundation/KelPrimitive.h"

void TqmFunctionString::Assign(const TqmPrimitive& other) {
  if (const auto* same = dynamic_cast<const TqmFunctionString*>(&other)) getter_ = same->getter_;
}

std::unique_ptr<TqmString> TqmFunctionString::Clone() const { return std::make_unique<TqmFunctionString>(getter_); }
