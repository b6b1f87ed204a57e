#include "model/KestPlaceLinker.h"

#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestPart.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace {

bool HasNoLinks(const Partyp& part) {
  for (int i = 1; i <= part.NodeCount(); ++i) {
    if (part.GetNode(i)->HasLinks()) return false;
  }
  return true;
}

}  // namespace

void PlaceLinkertyp::Forget() {
  memberOfID_.clear();
  members_.clear();
  nodes_.clear();
  walkAnchor_ = nullptr;
  walk_.clear();
}

bool PlaceLinkertyp::LinkPartsAtPositions(int a, int b, double positionA, double positionB) {
  Partyp* partA = design_.GetPart(a);
  Partyp* partB = design_.GetPart(b);
  int na = 0;
  int nb = 0;
  if (!partA || !partB || partA->FindOrAddNodeAt(na, positionA) || partB->FindOrAddNodeAt(nb, positionB)) {
    return true;
  }
  return LinkPartNodes(a, b, na, nb);
}

bool PlaceLinkertyp::LinkPartNodes(int a, int b, int na, int nb) {
  if (design_.LinksNothing(a, b)) return true;
  const bool freshA = HasNoLinks(*design_.GetPart(a));
  const bool freshB = HasNoLinks(*design_.GetPart(b));
  if (freshA != freshB && JoinPlace(a, b, na, nb, freshA)) return false;
  const bool failed = design_.LinkPartNodes(a, b, na, nb);
  if (!failed) Forget();
  return failed;
}

// A part F without links joining part A of a place: LinkPartNodes links F
// with A, then walks from A's node: the first part of A's list, then from
// each part met the first part of its list not yet linked to F, until every
// part of the place is linked to F (each list holds every other part). Its
// other checks all find pairs already linked. When F next joins through the
// same A, the walk is the same up to the part that joined last, which comes
// at its end: every list had that part appended after the ones it holds.
bool PlaceLinkertyp::JoinPlace(int a, int b, int na, int nb, bool freshIsA) {
  Partyp& partA = *design_.GetPart(a);
  Partyp& partB = *design_.GetPart(b);
  Partyp& fresh = freshIsA ? partA : partB;
  Partyp& anchor = freshIsA ? partB : partA;
  LinkNodetyp* freshNode = fresh.GetNode(freshIsA ? na : nb);
  LinkNodetyp* anchorNode = anchor.GetNode(freshIsA ? nb : na);
  // The walk finds parts by ID.
  if (!freshNode || !anchorNode || design_.IndexOfPartID(fresh.GetID()) != (freshIsA ? a : b)) return false;
  const auto known = memberOfID_.find(anchor.GetID());
  if ((known == memberOfID_.end() || members_[known->second] != &anchor || nodes_[known->second] != anchorNode) &&
      !Survey(anchor, *anchorNode)) {
    return false;
  }
  if (memberOfID_.count(fresh.GetID())) return false;
  if (walkAnchor_ != &anchor) WalkFrom(anchor);

  // Every link is made before any is added, so that a design refusing one
  // leaves the work to LinkPartNodes with nothing changed.
  std::unique_ptr<Linktyp> firstA;
  std::unique_ptr<Linktyp> firstB;
  design_.CreateLinkPair(partA, na, firstA, firstB, nb, partB);
  if (!firstA || !firstB) return false;
  const int freshAt = fresh.IndexOfNode(freshNode);
  std::vector<std::unique_ptr<Linktyp>> links;
  links.reserve(2 * walk_.size());
  for (int member : walk_) {
    std::unique_ptr<Linktyp> own;
    std::unique_ptr<Linktyp> other;
    design_.CreateLinkPair(fresh, freshAt, own, other, members_[member]->IndexOfNode(nodes_[member]),
                           *members_[member]);
    if (!own || !other) return false;
    links.push_back(std::move(own));
    links.push_back(std::move(other));
  }

  firstA->SetPartnerID(partB.GetID());
  firstB->SetPartnerID(partA.GetID());
  partA.AddLinkToNode(na, std::move(firstA));
  partB.AddLinkToNode(nb, std::move(firstB));
  for (std::size_t k = 0; k < walk_.size(); ++k) {
    Partyp& member = *members_[walk_[k]];
    links[2 * k]->SetPartnerID(member.GetID());
    links[2 * k + 1]->SetPartnerID(fresh.GetID());
    fresh.AddLinkToNode(freshAt, std::move(links[2 * k]));
    member.AddLinkToNode(member.IndexOfNode(nodes_[walk_[k]]), std::move(links[2 * k + 1]));
  }
  const int joined = static_cast<int>(members_.size());
  memberOfID_.emplace(fresh.GetID(), joined);
  members_.push_back(&fresh);
  nodes_.push_back(freshNode);
  walk_.push_back(joined);
  return true;
}

// The parts at the anchor's node form a place when each of them, the anchor
// included, links every other once at one node and none of them at another,
// and each one's ID names it alone.
bool PlaceLinkertyp::Survey(Partyp& anchor, LinkNodetyp& node) {
  Forget();
  const auto refuse = [this] {
    Forget();
    return false;
  };
  if (design_.GetPart(design_.IndexOfPartID(anchor.GetID())) != &anchor) return refuse();
  memberOfID_.emplace(anchor.GetID(), 0);
  members_.push_back(&anchor);
  nodes_.push_back(&node);
  for (int k = 1; k <= node.LinkCount(); ++k) {
    const std::int32_t id = node.GetLink(k)->GetPartnerID();
    Partyp* part = design_.GetPart(design_.IndexOfPartID(id));
    if (!part || part->GetID() != id || !memberOfID_.emplace(id, static_cast<int>(members_.size())).second) {
      return refuse();
    }
    LinkNodetyp* at = part->GetNode(part->NodeIndexLinkedTo(anchor.GetID()));
    if (!at) return refuse();
    members_.push_back(part);
    nodes_.push_back(at);
  }
  const std::size_t count = members_.size();
  std::vector<std::size_t> seenBy(count, count);
  for (std::size_t i = 0; i < count; ++i) {
    const Partyp& part = *members_[i];
    for (int n = 1; n <= part.NodeCount(); ++n) {
      const LinkNodetyp* each = part.GetNode(n);
      const bool atPlace = each == nodes_[i];
      if (atPlace && static_cast<std::size_t>(each->LinkCount()) != count - 1) return refuse();
      for (int k = 1; k <= each->LinkCount(); ++k) {
        const auto found = memberOfID_.find(each->GetLink(k)->GetPartnerID());
        const bool member = found != memberOfID_.end();
        if (!atPlace) {
          if (member) return refuse();
          continue;
        }
        const auto other = static_cast<std::size_t>(member ? found->second : 0);
        if (!member || other == i || seenBy[other] == i) return refuse();
        seenBy[other] = i;
      }
    }
  }
  return true;
}

void PlaceLinkertyp::WalkFrom(const Partyp& anchor) {
  walkAnchor_ = &anchor;
  walk_.clear();
  std::vector<char> visited(members_.size(), 0);
  int current = memberOfID_.at(anchor.GetID());
  visited[static_cast<std::size_t>(current)] = 1;
  for (;;) {
    const LinkNodetyp& node = *nodes_[static_cast<std::size_t>(current)];
    int next = -1;
    for (int k = 1; k <= node.LinkCount() && next < 0; ++k) {
      const int member = memberOfID_.at(node.GetLink(k)->GetPartnerID());
      if (!visited[static_cast<std::size_t>(member)]) next = member;
    }
    if (next < 0) return;
    visited[static_cast<std::size_t>(next)] = 1;
    walk_.push_back(next);
    current = next;
  }
}
