#pragma once
// A reference DXF reader, used by the benchmarks only as a yardstick for our
// own reader: the LINE and CIRCLE entities of the file, counted. Built when
// the packaged reference library is installed; nothing of the program links
// it.

#include <string>

struct DXFReferenceCounts {
  long Lines = 0;
  long Circles = 0;
};

// Reads the file with the reference reader; false when it could not.
bool DXFReferenceRead(const std::string& path, DXFReferenceCounts& counts);
