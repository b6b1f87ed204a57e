// Links between the parts of a design, their nodes and the node sets
// (connection points) they form.

#include "model/KestAssembly.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The IDs a part's links name, each once.
void FillPartnerIDs(const Partyp& part, std::vector<std::int32_t>& ids) {
  // The caller's vector is emptied but keeps its room, so a loop over many parts can use one
  // buffer again and again.
  ids.clear();
  for (int n = 1; n <= part.NodeCount(); ++n) {
    const LinkNodetyp* node = part.GetNode(n);
    for (int k = 1; k <= node->LinkCount(); ++k) ids.push_back(node->PartnerIDOfLink(k));
  }
  // Only equal neighbours are dropped by unique, so the IDs are sorted first: links naming 7, 3, 7
  // give 3, 7. A part linked at two nodes is thereby counted once by the callers.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

std::vector<std::int32_t> PartnerIDsOf(const Partyp& part) {
  std::vector<std::int32_t> ids;
  FillPartnerIDs(part, ids);
  return ids;
}

// The set holds addresses, not IDs, so a part of another design with the same ID is not taken for
// a listed one.
std::unordered_set<const Partyp*> PartsOf(const TklParts& list) {
  std::unordered_set<const Partyp*> parts;
  for (int i = 0; i < list.Count(); ++i) parts.insert(list.GetPart(i));
  return parts;
}

}  // namespace

// The match goes by part ID and then by the node's index in its part, so it holds only while the
// other design keeps the same IDs and node order. Null when no part here owns the node or the
// other design has no part of that ID.
LinkNodetyp* Assemblytyp::CorrespondingNodeIn(const LinkNodetyp& node, const Assemblytyp& other) const {
  const Partyp* part = PartOwningNode(&node);
  const Partyp* otherPart = part ? other.PartWithID(part->GetID()) : nullptr;
  return otherPart ? otherPart->GetNode(part->IndexOfNode(&node)) : nullptr;
}

bool Assemblytyp::AnyPartWithAtMostOneLinkedNode() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->HasAtMostOneLinkedNode(); });
}

// Counts pairs, not parts: if listed A is linked to unlisted C and D, and listed B to C, the
// answer is 3. With any set, the loop ends after the first part that adds something, so the number
// then means no more than above 0. Both ways below give the same count; the first needs IDs that
// are not repeated.
int Assemblytyp::ListedPartsLinked(const TklParts& list, bool any) const {
  // Each listed part counts the unlisted parts of the design that hold an ID
  // its links name: the pairs a listed part is linked to.
  if (!index_.HasRepeatedID()) {
    // Each nonzero ID names one part at most, which the index finds, so a
    // partner is listed when its ID is: the listed parts of the design are
    // marked by ID and no partner is read to tell. Where IDs spread wider
    // than four a part, and for IDs below 1, the listed parts are marked by
    // place and a partner is read for its place. The design's
    // parts are read only for ID 0, which the index does not hold.
    const auto top = static_cast<std::size_t>(index_.MaxID());
    // The limit keeps the bit vector in proportion to the design. With 100 parts it is 464: a
    // highest ID of 464 takes 465 bits, one of 465 goes by place instead.
    const bool byID = top <= 4 * parts_.size() + 64;
    std::vector<bool> listedID(byID ? top + 1 : 0, false);
    std::vector<const Partyp*> inList;
    inList.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
      const Partyp* part = inList.emplace_back(list.GetPart(i));
      // The IndexOfPart test matters for a listed part of another design: without it, its ID would
      // mark this design's part of the same ID as listed.
      if (byID && part->GetID() > 0 && IndexOfPart(part) > 0) listedID[static_cast<std::size_t>(part->GetID())] = true;
    }
    std::vector<bool> listedPlace;
    const auto isListed = [&](const Partyp* part) {
      // The marks are made at the first question only. MarkPlacesOf leaves the part count + 1
      // bits, so an empty vector means they are not made yet.
      if (listedPlace.empty()) MarkPlacesOf(list, listedPlace);
      return listedPlace[static_cast<std::size_t>(IndexOfPart(part))];
    };
    // Below 0 means not counted yet. The first link naming ID 0 pays for the pass over the parts,
    // and later ones reuse the number.
    int unlistedOfNoID = -1;
    const auto unlistedHolding = [&](std::int32_t id) {
      if (byID && id > 0) {
        const auto at = static_cast<std::size_t>(id);
        // The test against top keeps the read inside the vector, since a link may name an ID
        // higher than any part holds. Such an ID finds no part in the index and adds 0.
        return at <= top && listedID[at] ? 0 : index_.PartWithID(id) ? 1 : 0;
      }
      // Reached by negative IDs, and by every nonzero ID when the listed parts are marked by
      // place.
      if (id != 0) {
        const Partyp* partner = index_.PartWithID(id);
        return partner && !isListed(partner) ? 1 : 0;
      }
      // Several parts may hold ID 0 even when no other ID is repeated, so this case gives a count,
      // not just 0 or 1.
      if (unlistedOfNoID < 0) {
        unlistedOfNoID = 0;
        for (const auto& part : parts_) {
          if (part->GetID() == 0 && !isListed(part.get())) ++unlistedOfNoID;
        }
      }
      return unlistedOfNoID;
    };
    int count = 0;
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < inList.size(); ++i) {
      // The parts a few places ahead are asked for while this one's links
      // are read, one level of their objects nearer each step: the node
      // set, then the nodes.
      if (i + 4 < inList.size()) __builtin_prefetch(&inList[i + 4]->NodeSet());
      if (i + 2 < inList.size()) {
        const Partyp* ahead = inList[i + 2];
        for (int n = 1; n <= ahead->NodeCount(); ++n) __builtin_prefetch(ahead->GetNode(n));
      }

      const Partyp* part = inList[i];
      // A part that belongs to no design adds nothing.
      if (!part->HasOwner()) continue;
      FillPartnerIDs(*part, ids);
      for (std::int32_t id : ids) count += unlistedHolding(id);
      if (any && count > 0) break;
    }
    return count;
  }
  // Sorted arrays in place of hash tables: asked for every change of the
  // selection, this touches two compact arrays, not a node per part.
  std::vector<const Partyp*> listed;
  // From here on an ID may name several parts, so the index cannot answer. The listed parts are
  // sorted by address, and the IDs of all unlisted parts are kept with their repeats.
  listed.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) listed.push_back(list.GetPart(i));
  // std::less orders any two pointers consistently, which a plain < on unrelated objects does not
  // promise. The sort and the search must use the same order.
  const std::less<const Partyp*> before;
  std::sort(listed.begin(), listed.end(), before);
  std::vector<std::int32_t> unlistedIDs;
  unlistedIDs.reserve(parts_.size());
  for (const auto& part : parts_) {
    if (!std::binary_search(listed.begin(), listed.end(), part.get(), before)) unlistedIDs.push_back(part->GetID());
  }
  std::sort(unlistedIDs.begin(), unlistedIDs.end());
  int count = 0;
  std::vector<std::int32_t> ids;
  for (int i = 0; i < list.Count(); ++i) {
    const Partyp* part = list.GetPart(i);
    if (!part->HasOwner()) continue;
    FillPartnerIDs(*part, ids);
    for (std::int32_t id : ids) {
      // The width of the range is the number of unlisted parts holding the ID: with 4, 7, 7, 9 a
      // link naming 7 adds 2.
      const auto [first, last] = std::equal_range(unlistedIDs.begin(), unlistedIDs.end(), id);
      count += static_cast<int>(last - first);
    }
    if (any && count > 0) break;
  }
  return count;
}

int Assemblytyp::NodeCountOfPart(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->NodeCount() : 0;
}

// Failed when there is no part i; otherwise the part's own answer is passed on, also true on
// failure.
bool Assemblytyp::GetNodeLocationOfPart(int i, int k, TqmPointRec& location, int& node) const {
  const Partyp* part = GetPart(i);
  return !part || part->TryGetNodeLocation(k, location, node);
}

// Tries only node 1 of each part, in list order, and stops at the first that has a location. On
// failure both part and node are 0.
bool Assemblytyp::FirstNodeLocation(TqmPointRec& location, int& part, int& node) const {
  for (int i = 1; i <= PartCount(); ++i) {
    if (!GetNodeLocationOfPart(i, 1, location, node)) {
      part = i;
      return false;
    }
  }
  part = node = 0;
  return true;
}

// Failed only for an invalid index; a part that had no links still gives false. Each other part is
// asked for its link to part i, and a pair without one is passed over.
bool Assemblytyp::UnlinkPartFromAll(int i) {
  if (!IsValidPartIndex(i)) return true;
  for (int j = 1; j <= PartCount(); ++j) {
    if (j != i) UnlinkParts(j, i);
  }
  return false;
}

// Frees the link on part a, which takes its partner link with it. Failed when a part is missing or
// part a has no link naming part b.
bool Assemblytyp::UnlinkParts(int a, int b) {
  Linktyp* linkA = nullptr;
  LinkNodetyp* nodeA = nullptr;
  if (FindLinkFromPart(a, b, linkA, nodeA)) return true;
  nodeA->FreeLinkObject(linkA);
  return false;
}

void Assemblytyp::UnlinkAllParts() {
  // The same as unlinking every ordered pair of different parts, in one pass
  // over the links: each link to another part of the design is freed with the
  // link back, both cut loose first so that neither looks the other up.
  std::unordered_map<std::int32_t, Partyp*> byID;
  // Filled from the back so that the first part in the list wins a repeated ID: with ID 5 at
  // places 1 and 2, the entry for place 1 is written last and stays.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) byID[(*it)->GetID()] = it->get();
  for (const auto& part : parts_) {
    LinkNodeSetyp& nodes = part->NodeSet();
    for (int n = 1; n <= nodes.NodeCount(); ++n) {
      LinkNodetyp* node = nodes.GetNode(n);
      for (int k = node->LinkCount(); k >= 1; --k) {
        Linktyp* link = node->GetLink(k);
        if (!link) continue;
        const auto found = byID.find(link->GetPartnerID());
        // A link stays when it names ID 0, an ID no part of the design holds, or its own part.
        if (link->GetPartnerID() == 0 || found == byID.end() || found->second == part.get()) continue;
        Linktyp* back = nullptr;
        LinkNodetyp* backNode = nullptr;
        // FindLinkToPart gives true on failure, so this branch runs only when the partner does
        // hold a link back.
        if (!found->second->FindLinkToPart(part->GetID(), back, backNode) && back != link) {
          back->SetPartnerID(0);
          backNode->FreeLinkObject(back);
        }
        link->SetPartnerID(0);
        node->FreeLinkObject(link);
        // Keeps k within one of the links left, so the next step lands on a link that still
        // exists. With 3 links and k = 3, one freed leaves 2, k stays 3 and the loop goes on with
        // 2.
        k = std::min(k, node->LinkCount() + 1);
      }
    }
  }
}

bool Assemblytyp::UnlinkNodeOfPart(int i, int nodeIndex) {
  Partyp* part = GetPart(i);
  LinkNodetyp* node = part ? part->GetNode(nodeIndex) : nullptr;
  if (!node) return true;
  // A link frees its partner link itself; one without partner goes alone.
  node->FreeAllLinks();
  return false;
}

// Links between two listed parts stay; only those leading out of the list go.
void Assemblytyp::UnlinkListFromOthers(const TklParts& list) {
  if (IsEmpty() || list.IsEmpty()) return;
  const std::unordered_set<const Partyp*> listed = PartsOf(list);
  // Unlinking from a part whose ID none of its links names does nothing, so
  // a listed part of this design needs only the parts its links name, in the
  // design's order, as long as each ID names one part.
  const bool byLinks = !index_.HasRepeatedID() &&
                       std::none_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->GetID() == 0; });
  for (int i = 0; i < list.Count(); ++i) {
    Partyp* part = list.GetPart(i);
    // A part of another design, or IDs that are repeated or 0, rule out the short way, so the part
    // is unlinked from every unlisted part in turn.
    if (!byLinks || part->GetOwner() != this) {
      for (const auto& other : parts_) {
        if (!listed.count(other.get())) part->UnlinkFrom(*other);
      }
      continue;
    }
    // The partners are gathered before the first unlinking, since that changes the links they are
    // read from.
    std::vector<Partyp*> partners;
    for (std::int32_t id : PartnerIDsOf(*part)) {
      Partyp* other = index_.PartWithID(id);
      if (other && !listed.count(other)) partners.push_back(other);
    }
    // The IDs arrive in number order, which need not be list order. With ID 2 at place 5 and ID 9
    // at place 1, the part with ID 9 must come first, as it does in the full pass above.
    std::sort(partners.begin(), partners.end(),
              [](const Partyp* a, const Partyp* b) { return a->listIndex_ < b->listIndex_; });
    for (Partyp* other : partners) part->UnlinkFrom(*other);
  }
}

// Only links within the list go; links to unlisted parts stay. Every ordered pair is tried, so a
// link is found from whichever side holds it, and both parts show their selected representation
// again after each unlinking.
void Assemblytyp::UnlinkListedParts(const TklParts& list) {
  for (int i = 0; i < list.Count(); ++i) {
    for (int j = 0; j < list.Count(); ++j) {
      Partyp* p = list.GetPart(i);
      Partyp* r = list.GetPart(j);
      if (p == r || !r->IsLinkedTo(*p)) continue;
      p->UnlinkFrom(*r);
      r->ShowSelectedRepresentation();
      p->ShowSelectedRepresentation();
    }
  }
}

// Two null links make LinkPartNodes answer failed, so a design class without an override links
// nothing through it.
void Assemblytyp::CreateLinkPair(const Partyp& /*a*/, int /*nodeA*/, std::unique_ptr<Linktyp>& linkA,
                                 std::unique_ptr<Linktyp>& linkB, int /*nodeB*/, const Partyp& /*b*/) const {
  linkA.reset();
  linkB.reset();
}

// The partner gets no link back, unlike with LinkPartNodes. The partner ID is set before the node
// takes the link over, and an answer of 0 from AddLinkToNode means it was not added.
bool Assemblytyp::LinkNodeToPart(int a, int node, int c) {
  Partyp* part = GetPart(a);
  Partyp* partner = GetPart(c);
  if (!part || !partner || !part->GetNode(node)) return true;
  auto link = CreateLink();
  link->SetPartnerID(partner->GetID());
  return part->AddLinkToNode(node, std::move(link)) == 0;
}

bool Assemblytyp::LinksNothing(int a, int b) const {
  const Partyp* partA = GetPart(a);
  const Partyp* partB = GetPart(b);
  // The null tests come before partB is read. Node indexes start at 1, so a smaller one means that
  // part a has no link naming part b.
  return a == b || !partA || !partB || partA->NodeIndexLinkedTo(partB->GetID()) >= 1;
}

// Links the pair, then calls itself for the parts already at either node. If B already meets X at
// nb, linking A with B also links A with X, so all three pairs are linked. The recursion ends
// because each call that goes deeper has added a new pair, and LinksNothing stops at linked ones.
// True means failed or nothing to do.
bool Assemblytyp::LinkPartNodes(int a, int b, int na, int nb) {
  if (LinksNothing(a, b)) return true;
  Partyp* partA = GetPart(a);
  Partyp* partB = GetPart(b);
  std::unique_ptr<Linktyp> linkA;
  std::unique_ptr<Linktyp> linkB;
  CreateLinkPair(*partA, na, linkA, linkB, nb, *partB);
  // Returning here changes neither part; links already made are freed with their unique_ptrs.
  if (!linkA || !linkB || na < 1 || nb < 1 || na > partA->NodeCount() || nb > partB->NodeCount()) return true;
  linkA->SetPartnerID(partB->GetID());
  linkB->SetPartnerID(partA->GetID());
  // The plain pointer is kept because the move gives the link away, and it is needed if part b
  // refuses its side.
  Linktyp* addedA = linkA.get();
  if (partA->AddLinkToNode(na, std::move(linkA)) == 0) return true;
  if (partB->AddLinkToNode(nb, std::move(linkB)) == 0) {
    // Takes back part a's link so that no half connection stays. Its partner ID is cleared first,
    // so that freeing it does not look for a link back that was never added.
    addedA->SetPartnerID(0);
    partA->GetNode(na)->FreeLinkObject(addedA);
    return true;
  }
  // Every part already meeting at either node meets the other side too. The
  // partners are taken first: the recursion adds links to these nodes.
  const auto partnersAt = [](Partyp* part, int n) {
    std::vector<std::int32_t> ids;
    const LinkNodetyp* node = part->GetNode(n);
    for (int k = 1; node && k <= node->LinkCount(); ++k) ids.push_back(node->GetLink(k)->GetPartnerID());
    return ids;
  };
  const std::int32_t idA = partA->GetID();
  const std::int32_t idB = partB->GetID();
  // A pair already linked is passed over before its node is looked for: most
  // are, where many parts meet at one place.
  for (std::int32_t id : partnersAt(partB, nb)) {
    const int x = IndexOfPartID(id);
    const int ownA = IndexOfPartID(idA);
    // The IDs taken from part b's node include part a itself, linked just above; LinksNothing
    // passes it over as the same part. An ID that no part holds gives no partX.
    if (Partyp* partX = GetPart(x); partX && !LinksNothing(ownA, x)) {
      // The answer is not used: if one more partner cannot be linked, the link between a and b
      // stands all the same.
      LinkPartNodes(ownA, x, na, partX->NodeIndexLinkedTo(idB));
    }
  }
  // Read only after the first loop, so it also holds the parts that loop linked to part a. Those
  // already linked to part b are passed over.
  for (std::int32_t id : partnersAt(partA, na)) {
    const int y = IndexOfPartID(id);
    const int ownB = IndexOfPartID(idB);
    if (Partyp* partY = GetPart(y); partY && !LinksNothing(ownB, y)) {
      LinkPartNodes(ownB, y, nb, partY->NodeIndexLinkedTo(idA));
    }
  }
  return false;
}

bool Assemblytyp::LinkPartsAtPositions(int a, int b, double positionA, double positionB) {
  Partyp* partA = GetPart(a);
  Partyp* partB = GetPart(b);
  int na = 0;
  int nb = 0;
  // The tests run left to right, so no node is looked for or added unless both parts exist, and
  // part b is not touched when part a fails.
  if (!partA || !partB || partA->FindOrAddNodeAt(na, positionA) || partB->FindOrAddNodeAt(nb, positionB)) {
    return true;
  }
  return LinkPartNodes(a, b, na, nb);
}

bool Assemblytyp::LinkPartObjects(Partyp* a, LinkNodetyp* nodeA, Partyp* b, LinkNodetyp* nodeB) {
  if (!a || !b) return true;
  // Objects are turned into indexes, and LinkPartNodes checks them: it refuses a missing part and
  // a node index outside 1 to the part's node count.
  return LinkPartNodes(IndexOfPart(a), IndexOfPart(b), a->IndexOfNode(nodeA), b->IndexOfNode(nodeB));
}

// A node that no part of this design owns gives a null part, which LinkPartObjects answers as
// failed.
bool Assemblytyp::LinkNodeObjects(LinkNodetyp* p, LinkNodetyp* q) {
  return LinkPartObjects(PartOwningNode(p), p, PartOwningNode(q), q);
}

bool Assemblytyp::FindLinkFromPart(int a, int b, Linktyp*& link, LinkNodetyp*& node) const {
  const Partyp* partA = GetPart(a);
  const Partyp* partB = GetPart(b);
  // Cleared before the search, so that a missing part leaves null and not what the caller had
  // there.
  link = nullptr;
  node = nullptr;
  return !partA || !partB || partA->FindLinkToPart(partB->GetID(), link, node);
}

// The answer speaks only of the link on part a. It is false even when the partner holds no link
// back, so a caller must test linkB by itself.
bool Assemblytyp::FindLinkPair(int a, int b, Linktyp*& linkA, LinkNodetyp*& nodeA, Linktyp*& linkB,
                               LinkNodetyp*& nodeB) const {
  linkB = nullptr;
  nodeB = nullptr;
  if (FindLinkFromPart(a, b, linkA, nodeA)) return true;
  Partyp* partner = nullptr;
  linkB = GetPart(a)->FindPartnerLink(*linkA, partner, nodeB);
  return false;
}

bool Assemblytyp::ArePartsLinked(const Partyp& a, const Partyp& b) const {
  return a.NodeIndexLinkedTo(b.GetID()) >= 1;
}

// 0.0 also stands for parts that are not linked; ask ArePartIndexesLinked to tell that from a node
// at position 0.0.
double Assemblytyp::LinkNodePositionBetween(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return FindLinkFromPart(a, b, link, node) ? 0.0 : node->GetPosition();
}

// As with the position, 0 is also the answer when there is no link.
std::int32_t Assemblytyp::LinkTypeBetween(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return FindLinkFromPart(a, b, link, node) ? 0 : link->GetLinkType();
}

// Looks from part a only: a link held by part b alone does not count.
bool Assemblytyp::ArePartIndexesLinked(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return !FindLinkFromPart(a, b, link, node);
}

int Assemblytyp::LinkCountOfPart(int i, int node) const {
  const Partyp* part = GetPart(i);
  return part ? part->LinkCountInNodes(node) : 0;
}

Linktyp* Assemblytyp::LinkOfPart(int i, int node, int k) const {
  const Partyp* part = GetPart(i);
  return part ? part->LinkInNodes(node, k) : nullptr;
}

std::int32_t Assemblytyp::PartnerIDOfPart(int i, int node, int k) const {
  const Partyp* part = GetPart(i);
  return part ? part->PartnerIDInNodes(node, k) : 0;
}

// The first node reached at a connection point collects all nodes meeting there, and the others
// are then passed over. If nodes p, q and r meet, p makes the list of three and q and r add none.
// The set is not emptied first, so a caller who wants this design's points alone passes a new one.
void Assemblytyp::CollectNodeSets(TklLinkNodesSet& set) const {
  for (const auto& part : parts_) {
    for (int n = 1; n <= part->NodeCount(); ++n) {
      LinkNodetyp* node = part->GetNode(n);
      if (set.ContainsNode(node)) continue;
      auto list = std::make_unique<TklLinkNodes>();
      part->CollectLinkedNodes(node, *list);
      set.Add(std::move(list));
    }
  }
}

int Assemblytyp::NodeSetCount() const {
  TklLinkNodesSet set;
  CollectNodeSets(set);
  return set.Count();
}

void Assemblytyp::CollectNodeSetsOfParts(const TklParts& list, TklLinkNodesSet& set) const {
  // Collected over the whole design and trimmed afterwards, so two listed parts that meet only
  // through an unlisted one still share a list.
  CollectNodeSets(set);
  for (int s = 0; s < set.Count(); ++s) {
    TklLinkNodes* nodes = set.GetNodes(s);
    // Runs downwards, because taking an entry out moves those behind it.
    for (int i = nodes->Count() - 1; i >= 0; --i) {
      if (!list.HasPart(nodes->GetNode(i)->OwnerPart())) nodes->ExtractAt(i);
    }
  }
  // Lists left without a node go only now, so the loop above can count on steady positions.
  set.RemoveEmpty();
}

int Assemblytyp::NodeSetCountOfParts(const TklParts& list) const {
  TklLinkNodesSet set;
  CollectNodeSetsOfParts(list, set);
  return set.Count();
}

void Assemblytyp::CollectBoundaryNodeSets(const TklParts& list, TklLinkNodesSet& set) const {
  CollectNodeSets(set);
  // A list is kept whole, with the nodes of unlisted parts too. One with nodes of listed A and
  // unlisted B stays; one with listed parts only, or with a single node, goes.
  set.KeepIf([&list](const TklLinkNodes& nodes) {
    bool inside = false;
    bool outside = false;
    for (int i = 0; i < nodes.Count(); ++i) {
      (list.HasPart(nodes.GetNode(i)->OwnerPart()) ? inside : outside) = true;
    }
    return inside && outside;
  });
}

int Assemblytyp::BoundaryNodeSetCount(const TklParts& list) const {
  TklLinkNodesSet set;
  CollectBoundaryNodeSets(list, set);
  return set.Count();
}

// False for an empty list and as soon as one node has no owner or no point. A single node with a
// point gives true. Each point is compared with the first, not with its neighbour, so small
// differences cannot add up along the list.
bool Assemblytyp::IsNodeSetAtOnePoint(const TklLinkNodes& list) const {
  if (list.IsEmpty()) return false;
  TqmPointRec first{};
  const LinkNodetyp* firstNode = list.GetNode(0);
  if (!firstNode->OwnerPart() || !firstNode->OwnerPart()->GetNodePoint(*firstNode, first)) return false;
  for (int i = 1; i < list.Count(); ++i) {
    const LinkNodetyp* node = list.GetNode(i);
    TqmPointRec point{};
    if (!node->OwnerPart() || !node->OwnerPart()->GetNodePoint(*node, point) || !point.SameAs(first)) return false;
  }
  return true;
}

bool Assemblytyp::GetNodeSetPoint(const TklLinkNodes& list, TqmPointRec& point) const {
  if (!IsNodeSetAtOnePoint(list)) return false;
  const LinkNodetyp* node = list.GetNode(0);
  // The owner needs no test here, since IsNodeSetAtOnePoint has already found it. Unlike the
  // methods that answer failed, this one gives true when the point was set.
  return node->OwnerPart()->GetNodePoint(*node, point);
}

// Asks the parts one after another, so the cost grows with the design; LinkNodeObjects pays it
// twice.
Partyp* Assemblytyp::PartOwningNode(const LinkNodetyp* node) const {
  for (const auto& part : parts_) {
    if (part->OwnsNode(node)) return part.get();
  }
  return nullptr;
}

void Assemblytyp::AddLinkClosuresOfList(TklParts& list) const {
  // The starting parts are held in a list of their own, because the given list grows during the
  // loop.
  const auto start = list.CloneList();
  for (int i = 0; i < start->Count(); ++i) {
    TklParts closure;
    start->GetPart(i)->CollectAllLinkedParts(closure);
    list.AddAllMissing(closure);
  }
}

// Goes one link far only. In a chain A-B-C, starting with A, this adds B, while
// AddLinkClosuresOfList adds B and C. Walking the growing list itself would reach C too, so the
// starting list is kept apart.
void Assemblytyp::AddDirectLinksOfList(TklParts& list) const {
  const auto start = list.CloneList();
  for (int i = 0; i < start->Count(); ++i) {
    TklParts linked;
    start->GetPart(i)->CollectDirectlyLinkedParts(linked);
    list.AddAllMissing(linked);
  }
}

// The hooks must not add or remove parts, as that would break the loop over the list. What the
// partner and pair lookups find is dropped, and the answer is true for every design, also an empty
// one.
bool Assemblytyp::WalkPartsNodesAndLinks() {
  for (const auto& part : parts_) {
    VisitPart(*part);
    for (int n = 1; n <= part->NodeCount(); ++n) {
      LinkNodetyp* node = part->GetNode(n);
      VisitNode(*node);
      for (int k = 1; k <= node->LinkCount(); ++k) {
        VisitLink(*node->GetLink(k));
        Partyp* partner = nullptr;
        LinkNodetyp* partnerNode = nullptr;
        part->FindPartnerLink(*node->GetLink(k), partner, partnerNode);
      }
    }
  }
  // The pairs are ordered, so 3 parts make 6 lookups and the cost grows with the square of the
  // part count.
  for (int a = 1; a <= PartCount(); ++a) {
    for (int b = 1; b <= PartCount(); ++b) {
      Linktyp* linkA = nullptr;
      Linktyp* linkB = nullptr;
      LinkNodetyp* nodeA = nullptr;
      LinkNodetyp* nodeB = nullptr;
      if (a != b) FindLinkPair(a, b, linkA, nodeA, linkB, nodeB);
    }
  }
  return true;
}
