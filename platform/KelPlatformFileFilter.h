#pragma once
// File-type filters written as one text of "|"-separated pairs, a
// description and its patterns ("Text File (*.txt)|*.txt|All|*.*"), with the
// patterns of one pair separated by ";".

#include <string>
#include <vector>

struct TklFileFilterRec {
  std::string Description;
  std::vector<std::string> Patterns;
  bool operator==(const TklFileFilterRec&) const = default;
};

class TklPlatformFileFilter {
 public:
  // A description without a pattern matches every file ("*"); empty parts
  // of a pattern list, and an empty last pair, are dropped.
  static std::vector<TklFileFilterRec> Parse(const std::string& filter);
  // One name filter the file dialog shows: the description, then the
  // patterns in parentheses unless the description ends with exactly those.
  static std::string NameFilter(const TklFileFilterRec& filter);
};
