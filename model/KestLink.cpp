/*
 * Keeps the connections of a part: a node set owns nodes, a node owns links, and a link names its
 * partner part by ID. Changes are announced upwards from link to node to set to owning part before
 * they take effect, so readers can still see the old state. Above a certain size, nodes and sets
 * also count partner IDs, and sets keep node positions, to rule out a search early; every change
 * to an ID, position or list has to update these as well. Indexes of links and nodes start at 1.
 * File operations, and bool lookups that deliver through a reference, return true on failure.
 */
#include "model/KestLink.h"

#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"
#include "model/KestVersionFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Nil outside the span from Start to Stop; TextOr then supplies the literal given by WriteReport.
struct NodeTexts {
  TklText* Node = nullptr;
  TklText* Distance = nullptr;
  TklText* Point = nullptr;
  TklText* NumberOfLinks = nullptr;
};

NodeTexts& Texts() {
  static NodeTexts texts;
  return texts;
}

std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

void LinkNodetyp::Start() {
  auto& texts = Texts();
  texts.Node = CurrentTextClass::CreateText("NODE_STR", "Node");
  texts.Distance = CurrentTextClass::CreateText("DISTANCE1_STR", "Distance1");
  texts.Point = CurrentTextClass::CreateText("POINT_STR", "Point");
  texts.NumberOfLinks = CurrentTextClass::CreateText("NUMBER_OF_LINKS_STR", "Number of Links");
}

// The text layer frees the texts.
void LinkNodetyp::Stop() { Texts() = {}; }

// ---- PartnerIDCounttyp ----

void PartnerIDCounttyp::CountKept(std::int32_t id, int delta) {
  const auto it = counts_->try_emplace(id, 0).first;
  it->second += delta;
  if (it->second <= 0) counts_->erase(it);
}

// ---- Linktyp ----

void Linktyp::SetPartnerID(std::int32_t id) {
  // Readers are told while the old ID is still in place, and only when the ID really changes.
  if (id != partnerID_ && node_ != nullptr) node_->TellReadersBeforeChange();
  if (id == partnerID_) return;
  // Only a listed link is in the counts. Going from 5 to 9 takes one from 5 and adds one to 9; for
  // an unlisted link this would count something never added.
  if (listed_) node_->CountPartner(partnerID_, -1);
  partnerID_ = id;
  if (listed_) {
    node_->CountPartner(partnerID_, +1);
    // The node keeps the first link's ID separately for PartnerIDOfLink, so that copy must follow.
    if (node_->links_[0] == this) node_->firstPartnerID_ = id;
  }
}

// Only type and partner are copied. The copy has no node and is in no count until AddLink takes
// it.
std::unique_ptr<Linktyp> Linktyp::CreateCopy(const Linktyp& link) {
  auto copy = std::make_unique<Linktyp>(link.linkType_);
  copy->partnerID_ = link.partnerID_;
  return copy;
}

// A link does not go alone: the link that answers it in the partner part is found and freed too.
// This works even after the node has unlisted the link, because node_ stays set.
Linktyp::~Linktyp() {
  Partyp* owner = OwnerPart();
  if (owner && partnerID_ > 0) {
    Partyp* partner = nullptr;
    LinkNodetyp* partnerNode = nullptr;
    Linktyp* back = owner->FindPartnerLink(*this, partner, partnerNode);
    if (back && back != this) {
      // The partner must not look back at this link while it goes.
      back->SetPartnerID(0);
      partnerNode->FreeLinkObject(back);
    }
  }
  // Applies when the link is deleted directly while still listed. The node's unique_ptr must be
  // released, because this destructor is already running and the object would otherwise be deleted
  // twice.
  if (node_ && listed_) node_->RemoveLink(this).release();
}

void Linktyp::DumpToTranscript(TklStream& stream) const {
  stream.WriteLine(ClassName() + "[ID:" + std::to_string(partnerID_) + " type:" + std::to_string(linkType_) + "]");
}

Partyp* Linktyp::OwnerPart() const { return node_ ? node_->OwnerPart() : nullptr; }

double Linktyp::NodePosition() const { return node_ ? node_->GetPosition() : 0.0; }

// The || chain stops at the first write that fails. Fields must keep the order in which
// ReadFromFile expects them.
bool Linktyp::WriteToFile(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kClassTag) || file.WriteID(503, partnerID_) || file.WriteInteger(504, linkType_) ||
         file.WriteEndBlock(kClassTag);
}

bool Linktyp::ReadFromFile(VersionFiletyp& file) {
  if (file.ReadBeginBlock(kClassTag)) return true;
  std::int32_t id = partnerID_;
  const bool failed = file.ReadID(503, id, 0);
  // The ID goes through SetPartnerID instead of being read straight into the field, so the counts
  // of node and set move along with it.
  SetPartnerID(id);
  if (failed) return true;
  // A partner stored below 1 names no part of the stream, and after an
  // insertion's offset it could name one of the receiver's own parts.
  if (!file.IsValidReadID(partnerID_)) return file.RefuseRecordAt(file.LastRecordOffset());
  return file.ReadInteger(504, linkType_, 0) || file.ReadEndBlock(kClassTag);
}

// ---- LinkNodetyp ----

std::unique_ptr<LinkNodetyp> LinkNodetyp::CreateCopyWithLinks(const LinkNodetyp& node) {
  // AddLink enters the copied links in the new node's own counts; the copy belongs to no set yet.
  auto copy = CreateCopy(node);
  for (const auto& link : node.links_) copy->AddLink(link->Copy());
  return copy;
}

std::unique_ptr<LinkNodetyp> LinkNodetyp::CreateCopy(const LinkNodetyp& node) {
  return std::make_unique<LinkNodetyp>(node.position_);
}

// The links go first, while ownerSet_ still leads them to their part and its partners. A node
// deleted directly is then taken out of its set; release prevents a second deletion. If the set
// has already unlisted it, RemoveNode finds nothing.
LinkNodetyp::~LinkNodetyp() {
  FreeAllLinks();
  if (ownerSet_) ownerSet_->RemoveNode(this).release();
}

Partyp* LinkNodetyp::OwnerPart() const { return ownerSet_ ? ownerSet_->OwnerPart() : nullptr; }

void LinkNodetyp::TellReadersBeforeChange() const {
  if (ownerSet_ != nullptr) ownerSet_->TellReadersBeforeChange();
}

int LinkNodetyp::IndexOfLink(const Linktyp* link) const { return static_cast<int>(links_.Find(link)) + 1; }

void LinkNodetyp::FreeAllLinks() {
  TellReadersBeforeChange();
  // Last first; each link leaves the list before its destructor runs.
  while (!links_.empty()) Unlist(links_.size() - 1).reset();
}

// Clearing listed_ keeps the link's destructor from removing itself again. With partner IDs 4 and
// 9, taking index 0 makes 9 the stored first ID; taking the last link makes it 0. The index must
// be valid.
std::unique_ptr<Linktyp> LinkNodetyp::Unlist(std::size_t at) {
  std::unique_ptr<Linktyp> taken = links_.Take(at);
  taken->listed_ = false;
  if (at == 0) firstPartnerID_ = links_.empty() ? 0 : links_[0]->partnerID_;
  CountPartner(taken->partnerID_, -1);
  return taken;
}

void LinkNodetyp::SetPosition(double position) {
  TellReadersBeforeChange();
  const double from = position_;
  position_ = position;
  // The set has the old position in its sorted positions and needs both values to exchange them. A
  // node outside a set has nothing to report.
  if (counted_) ownerSet_->NodeMoved(from, position);
}

// Keeps both levels in step: the node's own counts and, once the node is in a set, the set's
// totals.
void LinkNodetyp::CountPartner(std::int32_t id, int delta) {
  partners_.Count(id, delta);
  if (counted_) ownerSet_->CountPartner(id, delta);
}

// Counts link by link, so two links to the same partner count twice. The set uses this to add or
// subtract a whole node.
void LinkNodetyp::CountPartnersInto(PartnerIDCounttyp& counts, int delta) const {
  for (const auto& link : links_) counts.Count(link->partnerID_, delta);
}

void LinkNodetyp::FreeLink(int i) { FreeLinkObject(GetLink(i)); }

// A link that is not in this node is left alone, since RemoveLink returns nil for it.
void LinkNodetyp::FreeLinkObject(Linktyp* link) {
  TellReadersBeforeChange();
  if (!link) return;
  RemoveLink(link).reset();
}

Linktyp* LinkNodetyp::GetLink(int i) const {
  return i >= 1 && i <= LinkCount() ? links_[static_cast<std::size_t>(i - 1)] : nullptr;
}

std::int32_t LinkNodetyp::PartnerIDOfLink(int i) const {
  // The first link's ID is answered from the stored copy, without a look at the link itself.
  if (i == 1 && !links_.empty()) return firstPartnerID_;
  const Linktyp* link = GetLink(i);
  return link ? link->partnerID_ : 0;
}

bool LinkNodetyp::TryGetLink(int i, Linktyp*& link) const {
  link = GetLink(i);
  return link == nullptr;
}

// Note the sense: false means that a link to the ID exists, true that there is none, just as
// FindLinkToPartID reports it.
bool LinkNodetyp::HasLinkToPartID(std::int32_t id) const {
  if (partners_.IsKept()) return !partners_.Names(id);
  Linktyp* link = nullptr;
  return FindLinkToPartID(id, link);
}

int LinkNodetyp::AddLink(std::unique_ptr<Linktyp> link) {
  TellReadersBeforeChange();
  if (!link) return 0;
  link->SetNode(this);
  link->listed_ = true;
  // Read before the move, after which the pointer is empty.
  const std::int32_t partnerID = link->partnerID_;
  links_.PushBack(std::move(link));
  if (links_.size() == 1) firstPartnerID_ = partnerID;
  // Passing the threshold starts the counts and enters all links, the new one included; that is
  // why the other branch alone adds the single ID. Doing both would count the new link twice.
  if (!partners_.IsKept() && LinkCount() > PartnerIDCounttyp::kFromCount) {
    partners_.Start();
    CountPartnersInto(partners_, +1);
  } else {
    partners_.Count(partnerID, +1);
  }
  if (counted_) ownerSet_->CountPartner(partnerID, +1);
  // The new count is also the index of the link just added; 0 is left to mean that nothing was
  // added.
  return LinkCount();
}

// The caller becomes the owner. For a link not listed here the result is nil, though readers have
// been told by then.
std::unique_ptr<Linktyp> LinkNodetyp::RemoveLink(Linktyp* link) {
  TellReadersBeforeChange();
  const std::ptrdiff_t at = links_.Find(link);
  return at < 0 ? nullptr : Unlist(static_cast<std::size_t>(at));
}

void LinkNodetyp::OffsetPartnerIDs(std::int32_t n) {
  // Uses SetPartnerID so that counts and the stored first ID follow: with n = 100, partner 3
  // becomes 103.
  for (Linktyp* link : links_) link->SetPartnerID(link->GetPartnerID() + n);
}

bool LinkNodetyp::FindLinkToPartID(std::int32_t id, Linktyp*& link) const {
  link = nullptr;
  // When counts are kept, an unknown ID is refused without walking the links. Otherwise the first
  // matching link is returned.
  if (partners_.IsKept() && !partners_.Names(id)) return true;
  for (const auto& candidate : links_) {
    if (candidate->GetPartnerID() == id) {
      link = candidate;
      return false;
    }
  }
  link = nullptr;
  return true;
}

void LinkNodetyp::DumpToTranscript(TklStream& stream) const {
  stream.WriteLine(ClassName() + "[" + std::to_string(LinkCount()) + "]");
  stream.Indent();
  for (const auto& link : links_) link->DumpToTranscript(stream);
  stream.Outdent();
}

// Without an owning part the name is empty, the stored position serves as the distance and the
// point stays at the origin. Each nested level puts two more blanks before the prefix.
void LinkNodetyp::WriteReport(const std::string& prefix, TklStream& stream) const {
  const Partyp* part = OwnerPart();
  const auto& texts = Texts();
  stream.WriteLine(prefix + TextOr(texts.Node, "Node") + ": " + (part ? part->GetNodeName(*this) : std::string()));
  stream.WriteLabelledFloat("  " + prefix + TextOr(texts.Distance, "Distance1") + ":", true,
                            part ? part->DistanceOfNode(*this) : position_);
  TqmPointRec point{0, 0, 0, 1};
  if (part) part->GetNodePoint(*this, point);
  stream.WriteLabelledPoint("  " + prefix + TextOr(texts.Point, "Point") + ":", point, true);
  stream.WriteLine("  " + prefix + TextOr(texts.NumberOfLinks, "Number of Links") + ":" + std::to_string(LinkCount()));
  for (const auto& link : links_) link->WriteReport("  " + prefix, stream);
}

// Each link is preceded by its class tag, and the count comes before the links, because
// ReadFromFile needs both in this order.
bool LinkNodetyp::WriteToFile(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(kClassTag) || file.WriteFloat(553, position_) || file.WriteInteger(552, LinkCount())) {
    return true;
  }
  for (const auto& link : links_) {
    if (file.WriteIntegerAsType20(501, link->ClassTag()) || link->WriteToFile(file)) return true;
  }
  return file.WriteEndBlock(kClassTag);
}

bool LinkNodetyp::ReadFromFile(VersionFiletyp& file, Assemblytyp* /*design*/) {
  std::int32_t count = 0;
  if (file.ReadBeginBlock(kClassTag)) return true;
  double position = position_;
  const bool failed = file.ReadFiniteFloat(553, position, 0);
  // Set through SetPosition, as the node may already be in a set that keeps positions.
  SetPosition(position);
  if (failed || file.ReadInteger(552, count, 0)) return true;
  for (int j = 1; j <= count; ++j) {
    std::int32_t classTag = 0;
    if (file.ReadIntegerAsType20(501, classTag, 0)) return true;
    // Links already present are reused and only missing ones are appended. Since the loop fills
    // them in order, AddLink must return exactly j. The class tag just read does not affect which
    // link is made.
    if (!GetLink(j) && AddLink(std::make_unique<Linktyp>(0)) != j) return true;
    if (GetLink(j)->ReadFromFile(file)) return true;
  }
  return file.ReadEndBlock(kClassTag);
}

bool LinkNodetyp::VisitLinks(const std::function<void(int)>& visitor) const {
  for (int i = 1; i <= LinkCount(); ++i) visitor(i);
  return true;
}

bool LinkNodetyp::CopyLinkStatesFrom(const LinkNodetyp& other) {
  // Pairs links by index up to the shorter list: with 3 and 5 links, the first 3 are copied and
  // the rest stay as they are.
  for (int i = 1; i <= std::min(LinkCount(), other.LinkCount()); ++i) GetLink(i)->CopyStateFrom(*other.GetLink(i));
  return true;
}

// ---- LinkNodeSetyp ----

LinkNodeSetyp::~LinkNodeSetyp() { FreeAllNodes(); }

void LinkNodeSetyp::TellReadersBeforeChange() const {
  if (owner_ != nullptr) owner_->TellReadersBeforeChange();
}

// Destruction is signalled and the connections are dropped while the nodes still exist; only then
// are they freed. Freeing them still calls the owner, so the part must be alive at this point.
void LinkNodeSetyp::EndBeforeItsPart() {
  SignalDestroyed();
  DisconnectAll();
  FreeConnectionLists();
  FreeAllNodes();
  SetStateFlag(kReleasePending, true);
}

int LinkNodeSetyp::AddNode(std::unique_ptr<LinkNodetyp> node) {
  TellReadersBeforeChange();
  if (!node) return 0;
  node->SetOwnerSet(this);
  // From now on the node reports changes of its partners and position to this set.
  node->counted_ = true;
  nodes_.PushBack(std::move(node));
  // Passing the threshold builds partner counts and positions from all nodes, the new one
  // included. Later nodes add only themselves in the other branch.
  if (!many_ && NodeCount() > PartnerIDCounttyp::kFromCount) {
    many_ = std::make_unique<ManyNodes>();
    for (const LinkNodetyp* each : nodes_) {
      each->CountPartnersInto(many_->Partners, +1);
      KeepPosition(each->position_, +1);
    }
  } else if (many_) {
    nodes_.Back()->CountPartnersInto(many_->Partners, +1);
    KeepPosition(nodes_.Back()->position_, +1);
  }
  return NodeCount();
}

std::unique_ptr<LinkNodetyp> LinkNodeSetyp::RemoveNode(LinkNodetyp* node) {
  TellReadersBeforeChange();
  const std::ptrdiff_t at = nodes_.Find(node);
  return at < 0 ? nullptr : Unlist(static_cast<std::size_t>(at));
}

std::unique_ptr<LinkNodetyp> LinkNodeSetyp::Unlist(std::size_t at) {
  std::unique_ptr<LinkNodetyp> taken = nodes_.Take(at);
  if (many_) {
    // The node's share is subtracted while it still has its links. Clearing counted_ afterwards
    // keeps the node's destructor, which unlists those links one by one, from subtracting them
    // again.
    taken->CountPartnersInto(many_->Partners, -1);
    KeepPosition(taken->position_, -1);
  }
  taken->counted_ = false;
  return taken;
}

void LinkNodeSetyp::CountPartner(std::int32_t id, int delta) {
  if (many_) many_->Partners.Count(id, delta);
}

void LinkNodeSetyp::NodeMoved(double from, double to) {
  if (!many_) return;
  KeepPosition(from, -1);
  KeepPosition(to, +1);
}

// Needs many_ to exist, and a position may only be taken out if it was put in before.
void LinkNodeSetyp::KeepPosition(double position, int delta) {
  // NaN would break the ordering of the multiset. Non-finite values are skipped when adding and
  // removing alike, so the two stay balanced.
  if (!std::isfinite(position)) return;
  if (delta > 0) {
    many_->Positions.insert(position);
  } else {
    // Erasing through the iterator removes a single entry. Erasing by value would drop every
    // node's entry at that position.
    many_->Positions.erase(many_->Positions.find(position));
  }
}

int LinkNodeSetyp::IndexOfNode(const LinkNodetyp* node) const { return static_cast<int>(nodes_.Find(node)) + 1; }

void LinkNodeSetyp::FreeAllNodes() {
  TellReadersBeforeChange();
  // Last first; each node leaves the list before its destructor runs, so a
  // destructor that looks things up never meets a half-destroyed object.
  while (!nodes_.empty()) Unlist(nodes_.size() - 1).reset();
}

void LinkNodeSetyp::FreeNodeAt(int i) { FreeNode(GetNode(i)); }

void LinkNodeSetyp::FreeNode(LinkNodetyp* node) {
  if (!node) return;
  RemoveNode(node).reset();
}

// Accepts the bounds in either order and runs from high to low, so that freeing a node does not
// shift those still to come: 5 and 3 free nodes 5, 4 and 3. Indexes outside the list are ignored.
void LinkNodeSetyp::FreeNodeRange(int a, int b) {
  for (int i = std::max(a, b); i >= std::min(a, b); --i) FreeNodeAt(i);
}

LinkNodetyp* LinkNodeSetyp::GetNode(int i) const {
  return i >= 1 && i <= NodeCount() ? nodes_[static_cast<std::size_t>(i - 1)] : nullptr;
}

bool LinkNodeSetyp::TryGetNode(int i, LinkNodetyp*& node) const {
  node = GetNode(i);
  return node == nullptr;
}

// Selector 0 covers all nodes; any other value is the index of one node, with 0 links if there is
// none.
int LinkNodeSetyp::LinkCountInRange(int selector) const {
  if (selector == 0) {
    int count = 0;
    for (const auto& node : nodes_) count += node->LinkCount();
    return count;
  }
  const LinkNodetyp* node = GetNode(selector);
  return node ? node->LinkCount() : 0;
}

// Reduces k to an index within the node found. With nodes of 2, 0 and 3 links and selector 0, k =
// 4 becomes 2 after the first node, stays 2 past the empty one, and gives the third node with k =
// 2. The selector must not be negative; one above the node count gives nil.
const LinkNodetyp* LinkNodeSetyp::NodeOfLinkInRange(int selector, int& k) const {
  const int first = selector == 0 ? 1 : selector;
  const int last = selector == 0 ? NodeCount() : std::min(selector, NodeCount());
  for (int i = first; i <= last && k >= 1; ++i) {
    const LinkNodetyp* node = GetNode(i);
    if (k <= node->LinkCount()) return node;
    k -= node->LinkCount();
  }
  return nullptr;
}

// k is this method's own copy, so the call can turn it into the index that GetLink needs.
Linktyp* LinkNodeSetyp::LinkInRange(int selector, int k) const {
  const LinkNodetyp* node = NodeOfLinkInRange(selector, k);
  return node ? node->GetLink(k) : nullptr;
}

std::int32_t LinkNodeSetyp::PartnerIDInRange(int selector, int k) const {
  const LinkNodetyp* node = NodeOfLinkInRange(selector, k);
  return node ? node->PartnerIDOfLink(k) : 0;
}

double LinkNodeSetyp::NodePosition(int i) const {
  const LinkNodetyp* node = GetNode(i);
  return node ? node->GetPosition() : 0.0;
}

void LinkNodeSetyp::SetNodePosition(int i, double position) {
  if (LinkNodetyp* node = GetNode(i)) node->SetPosition(position);
}

Linktyp* LinkNodeSetyp::LinkOfNode(int i, int j) const {
  const LinkNodetyp* node = GetNode(i);
  return node ? node->GetLink(j) : nullptr;
}

bool LinkNodeSetyp::TryGetLinkOfNode(int i, int j, Linktyp*& link) const {
  link = LinkOfNode(i, j);
  return link == nullptr;
}

// The link is taken in any case: if node i does not exist it is destroyed here and the result is
// 0.
int LinkNodeSetyp::AddLinkToNode(int i, std::unique_ptr<Linktyp> link) {
  LinkNodetyp* node = GetNode(i);
  return node ? node->AddLink(std::move(link)) : 0;
}

bool LinkNodeSetyp::RemoveLinkFromNode(int i, Linktyp* link) {
  LinkNodetyp* node = GetNode(i);
  if (!node) return true;
  // Ownership passes to the caller, who already holds the pointer; the link is not freed. The
  // result tells only whether the node exists, not whether the link was in it.
  node->RemoveLink(link).release();
  return false;
}

bool LinkNodeSetyp::FindNthNode(int k, LinkNodetyp*& node, int& index) const {
  node = GetNode(k);
  index = node ? k : 0;
  return node == nullptr;
}

// Returns the first matching node, or 0. The set's counts settle the case of an unknown ID without
// a walk through the nodes.
int LinkNodeSetyp::NodeIndexLinkedTo(std::int32_t id) const {
  if (many_ && !many_->Partners.Names(id)) return 0;
  for (int i = 1; i <= NodeCount(); ++i) {
    // The negation is needed because HasLinkToPartID answers false when there is a link.
    if (!GetNode(i)->HasLinkToPartID(id)) return i;
  }
  return 0;
}

void LinkNodeSetyp::OffsetPartnerIDs(std::int32_t n) {
  TellReadersBeforeChange();
  for (LinkNodetyp* node : nodes_) node->OffsetPartnerIDs(n);
}

// Nodes are searched in order and the first hit wins; on failure both results are nil.
bool LinkNodeSetyp::FindLinkToPartID(std::int32_t id, Linktyp*& link, LinkNodetyp*& node) const {
  link = nullptr;
  node = nullptr;
  if (many_ && !many_->Partners.Names(id)) return true;
  for (LinkNodetyp* candidate : nodes_) {
    if (!candidate->FindLinkToPartID(id, link)) {
      node = candidate;
      return false;
    }
  }
  link = nullptr;
  node = nullptr;
  return true;
}

LinkNodetyp* LinkNodeSetyp::FindNodeAt(int& index, double position) const {
  index = 0;
  if (many_) {
    // Nodes are looked at only when one lies at the place; a place that is
    // not finite is the same as none.
    bool near = false;
    const std::multiset<double>& positions = many_->Positions;
    // The sorted positions allow looking only at a narrow band around the place, while SameFloat
    // makes the actual decision.
    for (auto it = positions.lower_bound(position - 2 * FineTolerance);
         std::isfinite(position) && !near && it != positions.end() && *it < position + 2 * FineTolerance; ++it) {
      near = SameFloat(*it, position);
    }
    if (!near) return nullptr;
  }
  for (int i = 1; i <= NodeCount(); ++i) {
    // The loop does not stop at a hit, so of several nodes at the same place the last one is
    // returned.
    if (SameFloat(GetNode(i)->GetPosition(), position)) index = i;
  }
  return GetNode(index);
}

// False covers two cases that index tells apart: 0 means no node lies there and the caller still
// has the link, otherwise the link has been added. True means that a node was found but the link
// was nil.
bool LinkNodeSetyp::AddLinkAtPosition(std::unique_ptr<Linktyp>& link, int& index, double position) {
  LinkNodetyp* node = FindNodeAt(index, position);
  if (!node) return false;
  return node->AddLink(std::move(link)) == 0;
}

void LinkNodeSetyp::DumpToTranscript(TklStream& stream) const {
  stream.WriteLine(ClassName());
  stream.Indent();
  for (const auto& node : nodes_) node->DumpToTranscript(stream);
  stream.Outdent();
}

bool LinkNodeSetyp::WriteToFile(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(600) || file.WriteInteger(601, NodeCount())) return true;
  for (const auto& node : nodes_) {
    if (file.WriteIntegerAsType20(551, node->ClassTag()) || node->WriteToFile(file)) return true;
  }
  return file.WriteEndBlock(600);
}

bool LinkNodeSetyp::ReadFromFile(VersionFiletyp& file, Assemblytyp* design, Partyp& part) {
  std::int32_t count = 0;
  if (file.ReadBeginBlock(600) || file.ReadInteger(601, count, 0)) return true;
  // Room for the nodes at once, up to a few: a damaged count must not
  // claim memory for nodes the stream does not hold.
  if (count > NodeCount()) nodes_.Reserve(static_cast<std::size_t>(std::min(count, kNodesReservedAtMost)));
  for (int i = 1; i <= count; ++i) {
    std::int32_t classTag = 0;
    if (file.ReadIntegerAsType20(551, classTag, 0)) return true;
    // The part creates the node, so it decides the node's class. A nil node makes AddNode return
    // 0, which differs from i and ends the reading as a failure.
    if (!GetNode(i) && AddNode(part.CreateEmptyNode()) != i) return true;
    if (GetNode(i)->ReadFromFile(file, design)) return true;
  }
  return file.ReadEndBlock(600);
}

bool LinkNodeSetyp::CopyNodeStatesFrom(const LinkNodeSetyp& other) {
  for (int i = 1; i <= std::min(NodeCount(), other.NodeCount()); ++i) {
    GetNode(i)->CopyLinkStatesFrom(*other.GetNode(i));
  }
  return true;
}

// ---- node lists ----

LinkNodetyp* TklLinkNodes::GetNode(int i) const { return ItemAs<LinkNodetyp>(i); }

bool TklLinkNodes::ContainsNode(const LinkNodetyp* node) const { return Contains(node); }

void TklLinkNodes::DumpNodes(TklStream& stream) const {
  stream.WriteLine(ClassName());
  stream.Indent();
  for (int i = 0; i < Count(); ++i) GetNode(i)->DumpToTranscript(stream);
  stream.Outdent();
}

void TklLinkNodesSet::DumpNodes(TklStream& stream) const {
  stream.WriteLine(ClassName());
  stream.Indent();
  for (const auto& list : lists_) list->DumpNodes(stream);
  stream.Outdent();
}

// Returns the index from 0 that GetNodes takes. The list must not be nil, since the other methods
// use each entry without a test.
int TklLinkNodesSet::Add(std::unique_ptr<TklLinkNodes> nodes) {
  lists_.push_back(std::move(nodes));
  return Count() - 1;
}

TklLinkNodes* TklLinkNodesSet::GetNodes(int i) const {
  return i >= 0 && i < Count() ? lists_[static_cast<std::size_t>(i)].get() : nullptr;
}

bool TklLinkNodesSet::ContainsNode(const LinkNodetyp* node) const {
  return std::any_of(lists_.begin(), lists_.end(), [node](const auto& list) { return list->ContainsNode(node); });
}

int TklLinkNodesSet::TotalNodeCount() const {
  int total = 0;
  for (const auto& list : lists_) total += list->Count();
  return total;
}

void TklLinkNodesSet::RemoveEmpty() {
  KeepIf([](const TklLinkNodes& list) { return list.Count() > 0; });
}

// The predicate says which lists stay. Lists behind a dropped one move up, so indexes returned by
// Add earlier may no longer fit.
void TklLinkNodesSet::KeepIf(const std::function<bool(const TklLinkNodes&)>& keep) {
  std::erase_if(lists_, [&keep](const auto& list) { return !keep(*list); });
}
