#include "dxf/KelCTLSpatialHash.h"

void TklCTLSpatialHash::InsertPoint(const TqmPointRec& point, double margin, std::int32_t id) {
  ForEachCellOfBox(point, point, margin, [&](const Key& key) {
    std::vector<std::int32_t>& ids = cells_[key];
    if (ids.empty() || ids.back() != id) ids.push_back(id);
  });
}
