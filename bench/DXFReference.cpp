/*
 * The reader parses the file and calls back into an adapter, which adds each line and circle
 * straight into the caller's counts.
 */
#include "DXFReference.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {

class ReferenceCounter : public DL_CreationAdapter {
 public:
  explicit ReferenceCounter(DXFReferenceCounts& counts) : counts_(counts) {}
  void addLine(const DL_LineData&) override { ++counts_.Lines; }
  void addCircle(const DL_CircleData&) override { ++counts_.Circles; }

 private:
  DXFReferenceCounts& counts_;
};

}  // namespace

bool DXFReferenceRead(const std::string& path, DXFReferenceCounts& counts) {
  // Cleared first, so totals from an earlier read never carry over.
  counts = {};
  ReferenceCounter counter(counts);
  DL_Dxf reader;
  return reader.in(path, &counter);
}
