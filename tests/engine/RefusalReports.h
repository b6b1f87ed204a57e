#pragma once
// What the weld reports through the report channel with words: its
// refusals (its progress reports carry none). A test installs Record as
// the status hook and reads Reports.

#include "engine/KestStatus.h"

#include <cstdint>
#include <string>
#include <vector>

struct RefusalReport {
  std::int32_t Value = 0;
  std::string Text;
};

inline std::vector<RefusalReport>& RefusalReports() {
  static std::vector<RefusalReport> reports;
  return reports;
}

inline void RecordRefusalReport(TklStatusMessage /*message*/, std::int32_t value, const std::string& text) {
  if (!text.empty()) RefusalReports().push_back({value, text});
}
