#include "engine/KestEndNeighbourTable.h"

#include "engine/KestConduit.h"
#include "engine/KestCriterionSet.h"

#include <algorithm>
#include <utility>

void TklEndNeighbourTable::Collect(const CritereonSetTyp& design, std::vector<TqmEndNeighboursRec>& all) {
  if (&design != design_ || design.ListStamp() != stamp_) Learn(design);
  const int n = static_cast<int>(conduits_.size()) - 1;
  all.assign(conduits_.size(), {});
  sectioned_.assign(conduits_.size(), 0);
  // The recorded IDs go into All first. Each conduit is asked for well
  // ahead: the loop is short, and at 10,000 parts and more the conduits
  // come from beyond the core's caches.
  constexpr int kAhead = 16;
  for (int i = 1; i <= n; ++i) {
    if (i + kAhead <= n) {
      if (const TklMDLMultiConduit* ahead = conduits_[static_cast<std::size_t>(i + kAhead)]) {
        ahead->AskForKindAndNeighbours();
      }
    }
    const TklMDLMultiConduit* conduit = conduits_[static_cast<std::size_t>(i)];
    if (!conduit) continue;
    sectioned_[static_cast<std::size_t>(i)] = conduit->SectionKind() != 0 ? 1 : 0;
    const TqmMatchLinkRec& record = conduit->GetMatchLink();
    all[static_cast<std::size_t>(i)] = {record.Neighbour(1), record.Neighbour(2)};
  }
  auto neighbour = [&](int i, std::int32_t id) {
    const int index = PlaceOf(design, id);
    if (index == i || index < 1 || index > n || !sectioned_[static_cast<std::size_t>(index)]) return 0;
    return index;
  };
  for (int i = 1; i <= n; ++i) {
    TqmEndNeighboursRec& entry = all[static_cast<std::size_t>(i)];
    entry.First = neighbour(i, entry.First);
    entry.Second = neighbour(i, entry.Second);
    if (entry.First == 0 && entry.Second != 0) std::swap(entry.First, entry.Second);
  }
}

void TklEndNeighbourTable::Learn(const CritereonSetTyp& design) {
  design_ = &design;
  stamp_ = design.ListStamp();
  const int n = design.PartCount();
  const auto size = static_cast<std::size_t>(n) + 1;
  conduits_.assign(size, nullptr);
  std::vector<std::int32_t> ids(size, 0);
  std::int32_t highest = 0;
  for (int i = 1; i <= n; ++i) {
    conduits_[static_cast<std::size_t>(i)] = design.GetConduit(i);
    ids[static_cast<std::size_t>(i)] = design.PartIDAt(i);
    highest = std::max(highest, ids[static_cast<std::size_t>(i)]);
  }
  // No table larger than the list needs: sparse IDs are asked of the
  // design's index.
  dense_ = highest <= 2 * n + 64;
  places_.assign(dense_ ? static_cast<std::size_t>(highest) + 1 : 0, 0);
  // Backwards, so that the first part in list order keeps a repeated ID, as
  // the design's index answers.
  for (int i = n; dense_ && i >= 1; --i) {
    const std::int32_t id = ids[static_cast<std::size_t>(i)];
    if (id > 0) places_[static_cast<std::size_t>(id)] = i;
  }
}

int TklEndNeighbourTable::PlaceOf(const CritereonSetTyp& design, std::int32_t id) const {
  if (id == 0) return 0;
  const auto at = static_cast<std::size_t>(id);
  if (dense_ && id > 0) return at < places_.size() ? places_[at] : 0;
  return design.IndexOfPartID(id);
}
