#pragma once
// Checks settings whose values size memory or loops, as registered with the
// global settings manager: values up to their bounds load, values beyond
// fall back to the default and the load reports them.

#include <cstdint>
#include <vector>

struct BoundedSettingCase {
  const char* Name;
  std::int32_t Default;
  std::int32_t Lowest;
  std::int32_t Highest;
};

void ExpectBoundedSettings(const std::vector<BoundedSettingCase>& cases);
