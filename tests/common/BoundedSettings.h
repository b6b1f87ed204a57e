#pragma once
// Checks settings whose values size memory or loops, as registered with the
// global settings manager: values up to their bounds load, values beyond
// fall back to the default and the load reports them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct BoundedSettingCase {
  const char* Name;
  std::int32_t Default;
  std::int32_t Lowest;
  std::int32_t Highest;
};

void ExpectBoundedSettings(const std::vector<BoundedSettingCase>& cases);

// The same for float settings, given as the file's texts: each good text
// loads as its value; each bad text sets the default and is reported.
struct BoundedFloatCase {
  const char* Name;
  double Default;
  std::vector<std::pair<std::string, double>> Good;
  std::vector<std::string> Bad;
};

void ExpectBoundedFloatSettings(const std::vector<BoundedFloatCase>& cases);
