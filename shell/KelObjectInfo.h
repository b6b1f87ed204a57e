#pragma once
// Reports about the program's objects to a transcript: the signal-argument
// pool, its lists in use and its free lists, each by index and tag.

#include <vector>

class TklStream;

class TklObjectInfo {
 public:
  static void ReportSignalPool(TklStream& transcript);
  // The report of a pool whose lists in use and free lists carry the tags.
  static void WritePoolReport(TklStream& transcript, int created, const std::vector<int>& usedTags,
                              const std::vector<int>& freeTags);
  // "Select Object", which no window reads.
  static void StartModule();
};
