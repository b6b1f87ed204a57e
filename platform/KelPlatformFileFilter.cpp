/*
 * Turns a filter text into records by cutting it first into parts and then each pattern part into
 * patterns, and turns a record back into one line for the file dialog.
 */
#include "platform/KelPlatformFileFilter.h"

namespace {

// Empty parts are kept, so "a||b" gives three: Parse relies on this to find descriptions at even
// places.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<TklFileFilterRec> TklPlatformFileFilter::Parse(const std::string& filter) {
  std::vector<TklFileFilterRec> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> parts = Split(filter, '|');
  // "Text|*.txt; *.log|All" gives Text with two patterns, then All, which has no partner and gets
  // "*".
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    TklFileFilterRec rec;
    rec.Description = parts[i];
    if (i + 1 < parts.size())
      for (const std::string& pattern : Split(parts[i + 1], ';'))
        if (std::string trimmed = Trimmed(pattern); !trimmed.empty()) rec.Patterns.push_back(trimmed);
    // A closing "|" leaves an empty pair behind.
    if (rec.Patterns.empty() && rec.Description.empty()) continue;
    if (rec.Patterns.empty()) rec.Patterns.push_back("*");
    filters.push_back(std::move(rec));
  }
  return filters;
}

std::string TklPlatformFileFilter::NameFilter(const TklFileFilterRec& filter) {
  std::string patterns;
  for (const std::string& pattern : filter.Patterns) patterns += (patterns.empty() ? "" : " ") + pattern;
  const std::string suffix = "(" + patterns + ")";
  const std::string& description = filter.Description;
  // The size test keeps the subtraction from wrapping below zero. For the pattern "*.txt", "Text
  // (*.txt)" is returned unchanged and "Text" becomes "Text (*.txt)".
  if (description.size() >= suffix.size() &&
      description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0)
    return description;
  return description + (description.empty() ? "" : " ") + suffix;
}
