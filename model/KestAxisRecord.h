#pragma once
// The tagged block 1100 of an axis record: the angle offset first, then the
// start, axis point and end coordinates, ten doubles that exist from format
// version 400. A stream older than that keeps the record's values.

#include "foundation/KelAxis.h"

#include <cstdint>

class VersionFiletyp;

class KestAxisRecord {
 public:
  static constexpr std::int32_t kBlockTag = 1100;
  static constexpr std::uint16_t kMinimumVersion = 400;

  // Failed; stops at the first record that fails.
  static bool WriteToFile(const TqmAxisRec& axis, VersionFiletyp& file);
  // Failed. The record takes the values read only when the whole block was
  // read, so a failed read leaves it as it was; its Modified flag is kept. A
  // value that is not a finite number is refused, naming its record.
  static bool ReadFromFile(TqmAxisRec& axis, VersionFiletyp& file);

  // Module start-up: the block's field tags.
  static void RegisterTags();
};
