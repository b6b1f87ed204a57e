#include "engine/KestWalkLinks.h"

#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestPart.h"

#include <algorithm>
#include <cstdint>

void TklWalkLinks::Collect(const Assemblytyp& design, const Partyp& part, std::vector<int>& out) {
  const int count = design.PartCount();
  for (int n = 1; n <= part.NodeCount(); ++n) {
    LinkNodetyp* node = nullptr;
    if (part.TryGetNode(n, node)) continue;
    for (int k = 1; k <= node->LinkCount(); ++k) {
      Linktyp* link = nullptr;
      if (node->TryGetLink(k, link)) continue;
      const int d = design.IndexOfPartID(link->GetPartnerID());
      if (d >= 1 && d <= count) out.push_back(d);
    }
  }
}

std::span<const int> TklWalkLinks::Of(const Partyp& part, int index) {
  if (!snapshot_ && ++expanded_ >= std::max(kSnapshotFrom, design_.PartCount() / 32)) TakeSnapshot();
  if (snapshot_ && index >= 1 && index <= design_.PartCount()) {
    const std::span<const int> partners = Snapshot(index);
    // The partners' own partners are the parts a walk reaches next: their
    // objects are asked for now (a few of each), to be in when added.
    for (const int d : partners.first(std::min<std::size_t>(partners.size(), kAskedAhead))) {
      const std::span<const int> next = Snapshot(d);
      for (const int e : next.first(std::min<std::size_t>(next.size(), kAskedAhead)))
        __builtin_prefetch(design_.GetPart(e));
    }
    return partners;
  }
  scratch_.clear();
  Collect(design_, part, scratch_);
  return scratch_;
}

namespace {

// How many entries ahead a pass asks for the object it will read, and how
// many parts a block holds.
constexpr std::size_t kAhead = 8;
constexpr std::size_t kBlock = 256;

template <class T>
void Prefetch(const std::vector<T*>& items, std::size_t at) {
  if (at < items.size() && items[at]) __builtin_prefetch(items[at]);
}

}  // namespace

// The same partners as Collect gives part by part, read a block of parts at
// a time and, within a block, one level of objects at a time: parts, node
// sets, nodes, links. Within a level no read waits on another, and each asks
// for the object a few entries ahead, so the processor keeps many in flight
// instead of one. The parts' IDs are numbered first in one array when they
// are dense enough, the first part in list order keeping a repeated ID as
// the design's index does, so a partner is found without reading its part.
std::span<const int> TklWalkLinks::Snapshot(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return std::span<const int>(partners_).subspan(static_cast<std::size_t>(first_[i]),
                                                 static_cast<std::size_t>(first_[i + 1] - first_[i]));
}

void TklWalkLinks::TakeSnapshot() {
  const int count = design_.PartCount();
  const auto parts = static_cast<std::size_t>(count) + 1;
  std::vector<int> indexOfID;
  bool idsDense = true;
  for (int i = 1; i <= count && idsDense; ++i) {
    if (i + static_cast<int>(kAhead) <= count) __builtin_prefetch(design_.GetPart(i + static_cast<int>(kAhead)));
    const std::int32_t id = design_.GetPart(i)->GetID();
    if (id == 0) continue;
    if (id < 0 || static_cast<std::size_t>(id) >= 4 * parts) {
      idsDense = false;
    } else {
      if (indexOfID.size() <= static_cast<std::size_t>(id)) indexOfID.resize(static_cast<std::size_t>(id) + 1, 0);
      int& at = indexOfID[static_cast<std::size_t>(id)];
      if (at == 0) at = i;
    }
  }
  first_.assign(parts + 1, 0);
  partners_.clear();
  partners_.reserve(2 * parts);
  std::vector<const LinkNodeSetyp*> sets;
  std::vector<const LinkNodetyp*> nodes;
  std::vector<const Linktyp*> links;
  // Where each part of the block begins among the nodes and the links.
  std::vector<std::size_t> nodesFrom;
  std::vector<std::size_t> linksFrom;
  for (std::size_t block = 1; block < parts; block += kBlock) {
    const std::size_t end = std::min(parts, block + kBlock);
    sets.clear();
    for (std::size_t i = block; i < end; ++i) sets.push_back(&design_.GetPart(static_cast<int>(i))->NodeSet());
    nodes.clear();
    nodesFrom.clear();
    for (std::size_t b = 0; b < sets.size(); ++b) {
      Prefetch(sets, b + kAhead);
      nodesFrom.push_back(nodes.size());
      for (int n = 1; n <= sets[b]->NodeCount(); ++n) {
        LinkNodetyp* node = nullptr;
        if (!sets[b]->TryGetNode(n, node)) nodes.push_back(node);
      }
    }
    nodesFrom.push_back(nodes.size());
    links.clear();
    linksFrom.clear();
    for (std::size_t b = 0; b < sets.size(); ++b) {
      linksFrom.push_back(links.size());
      for (std::size_t n = nodesFrom[b]; n < nodesFrom[b + 1]; ++n) {
        Prefetch(nodes, n + kAhead);
        for (int k = 1; k <= nodes[n]->LinkCount(); ++k) {
          Linktyp* link = nullptr;
          if (!nodes[n]->TryGetLink(k, link)) links.push_back(link);
        }
      }
    }
    linksFrom.push_back(links.size());
    for (std::size_t b = 0; b < sets.size(); ++b) {
      first_[block + b] = static_cast<int>(partners_.size());
      for (std::size_t k = linksFrom[b]; k < linksFrom[b + 1]; ++k) {
        Prefetch(links, k + kAhead);
        const std::int32_t id = links[k]->GetPartnerID();
        int d = 0;
        if (!idsDense) d = design_.IndexOfPartID(id);
        else if (id > 0 && static_cast<std::size_t>(id) < indexOfID.size()) d = indexOfID[static_cast<std::size_t>(id)];
        if (d >= 1 && d <= count) partners_.push_back(d);
      }
    }
  }
  first_[parts] = static_cast<int>(partners_.size());
  snapshot_ = true;
}
