/*
 * Moves the ten doubles of an axis record to and from a tagged block. Writing and reading walk the
 * same field table and count the tag up in step with it, so the two directions cannot disagree on
 * order. Both work on a local copy and return true at the first record that fails.
 */
#include "model/KestAxisRecord.h"

#include "model/KelClassTags.h"
#include "model/KestVersionFile.h"

#include <array>

namespace {

// The ten fields in stream order, tags 1101 to 1110.
std::array<double*, 10> Fields(TqmAxisRec& axis) {
  // The order here is the stream format: the second entry, Start[0], gets tag 1100 + 2 = 1102.
  // Moving an entry would load existing files into the wrong fields.
  return {&axis.AngleOffset,  &axis.Start[0],     &axis.Start[1],     &axis.Start[2], &axis.AxisPoint[0],
          &axis.AxisPoint[1], &axis.AxisPoint[2], &axis.End[0],       &axis.End[1],   &axis.End[2]};
}

}  // namespace

bool KestAxisRecord::WriteToFile(const TqmAxisRec& axis, VersionFiletyp& file) {
  // Fields hands out mutable pointers, which a const record cannot give.
  TqmAxisRec copy = axis;
  if (file.WriteBeginBlock(kBlockTag)) return true;
  std::int32_t tag = kBlockTag;
  for (double* field : Fields(copy)) {
    if (file.WriteFloat(++tag, *field)) return true;
  }
  return file.WriteEndBlock(kBlockTag);
}

bool KestAxisRecord::ReadFromFile(TqmAxisRec& axis, VersionFiletyp& file) {
  TqmAxisRec read = axis;
  if (file.ReadBeginBlock(kBlockTag)) return true;
  std::int32_t tag = kBlockTag;
  for (double* field : Fields(read)) {
    if (file.ReadFiniteFloat(++tag, *field, kMinimumVersion)) return true;
  }
  if (file.ReadEndBlock(kBlockTag)) return true;
  read.Modified = axis.Modified;
  axis = read;
  return false;
}

void KestAxisRecord::RegisterTags() {
  // The bound is inclusive, so the block tag itself is registered along with its ten fields.
  for (std::int32_t tag = kBlockTag; tag <= kBlockTag + 10; ++tag) RegisterFieldTag(tag);
}
