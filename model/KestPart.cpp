/*
 * Gives parts their shared behaviour: identity, nodes and links, walks over linked parts,
 * placement, copying, file records and signals. A link holds the partner's ID, not its address, so
 * the walks and unlinking go through the owner design, and a part without an owner finds no
 * partners. Methods that answer bool for a failed operation return true on failure, and index 0
 * means none. The link walks share one explicit-stack traversal that marks what it has listed by
 * place in the design. Texts and settings are set up by Start and dropped by Stop, with fallbacks
 * outside that span.
 */
#include "model/KestPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelExtentsCADStream.h"
#include "foundation/KelAddressMap.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "foundation/KelThread.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "model/KestVersionFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Borrowed pointers, null before Start and after Stop, so whoever reads them needs an answer for
// null.
struct PartTexts {
  TklText* Object = nullptr;
  TklText* Node = nullptr;
  TklText* NumberOfNodes = nullptr;
  TklText* Part = nullptr;
  TklBooleanGlobalVariable* DrawCenterLines = nullptr;
  TklBooleanGlobalVariable* DrawNodes = nullptr;
};

PartTexts& Texts() {
  static PartTexts texts;
  return texts;
}

// The fallback keeps names and reports readable while no texts are loaded.
std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// One maker shared by all parts, null until registered. Being a function-local static, it exists
// by the time another module's start-up code first sets it.
TklNodeLineModifierMaker& NodeLineMaker() {
  static TklNodeLineModifierMaker maker = nullptr;
  return maker;
}

}  // namespace

void Partyp::Start() {
  auto& texts = Texts();
  texts.Object = CurrentTextClass::CreateText("OBJECT_STR", "Object");
  texts.Node = CurrentTextClass::CreateText("NODE_STR", "Node");
  texts.NumberOfNodes = CurrentTextClass::CreateText("NUMBER_OF_NODES_STR", "Number of Nodes");
  texts.Part = CurrentTextClass::CreateText("PART_STR", "Part");
  texts.DrawCenterLines = TklBooleanGlobalVariable::Create(false, "Draw Center Lines");
  texts.DrawNodes = TklBooleanGlobalVariable::Create(true, "Draw Nodes");
}

// The text layer and the settings manager free what they made.
void Partyp::Stop() { Texts() = {}; }

TklText* Partyp::PartText() { return Texts().Part; }
TklText* Partyp::NodeText() { return Texts().Node; }
// Without the setting the answer is false, the same value Start creates it with. DrawNodes does
// likewise with true.
bool Partyp::DrawCenterLines() { return Texts().DrawCenterLines && Texts().DrawCenterLines->Value(); }
bool Partyp::DrawNodes() { return !Texts().DrawNodes || Texts().DrawNodes->Value(); }

// The part listens to its own representation set: the set's changed signal arrives at
// OnRepresentationSignal, which passes it on as a signal of the part.
Partyp::Partyp()
    : representations_(std::make_unique<RepresentSetyp>()), nodes_(this) {
  representations_->ConnectHandler(
      this, TklSignalKey(representations_.get(), TKL_OPERATION(RepresentSetyp, SignalRepresentationChanged)),
      TklHandler(this, TKL_OPERATION(Partyp, OnRepresentationSignal)));
}

// The order matters. Detach comes first because it needs the owner to reach the other parts and
// remove their links to this one; only then does the part leave the design.
Partyp::~Partyp() {
  Detach();
  if (owner_) {
    Assemblytyp* owner = owner_;
    // Cleared before the removal, so that whatever the removal calls on this part finds it already
    // without a design.
    owner_ = nullptr;
    // The list hands back ownership of a part that is already being destroyed; release() gives it
    // up, as the returned pointer would otherwise delete the part a second time.
    owner->RemovePartObject(this).release();
  }
  nodes_.EndBeforeItsPart();
  // Disconnected before the set is freed, so that no signal from the set reaches a part that is
  // half gone.
  representations_->DisconnectTarget(this);
  representations_.reset();
}

void Partyp::SignalDestroyed(TklSIGArgs* callerArgs) {
  if (owner_ != nullptr) owner_->TellPartsReaders();
  TklEventObject::SignalDestroyed(callerArgs);
}

void Partyp::TellReadersBeforeChange() const {
  // Asked at every node and link a load reads: the common answer, no
  // reader, first.
  if (owner_ != nullptr && owner_->HasPartsReaders() && TklBaseThread::IsMainThread()) owner_->TellPartsReaders();
}

std::unique_ptr<Partyp> Partyp::Create() const { return std::make_unique<Partyp>(); }

// typeid compares the actual classes, so a part of a derived class differs from one of its base
// class even with an equal ID.
bool Partyp::SameAs(const Partyp& other) const { return PartClass() == other.PartClass() && id_ == other.id_; }

// Appends to the nodes already here rather than replacing them, so an empty target is needed for
// an exact copy.
void Partyp::Assign(const Partyp& other) {
  SetID(other.id_);
  CopyNodesFrom(&other);
}

// The clone has this part's ID and copies of its links but no owner, so those links find no
// partner until the clone is in a design.
std::unique_ptr<Partyp> Partyp::Clone() const {
  auto clone = Create();
  clone->Assign(*this);
  return clone;
}

// Unlike Clone, this takes neither the ID nor the links: merging into an empty part copies only
// bare nodes and the selected representation.
std::unique_ptr<Partyp> Partyp::CloneMerged() const {
  auto clone = Create();
  clone->MergeNodesFrom(*this);
  return clone;
}

// Matches nodes by position and keeps those both parts have, links included. With own nodes at 0
// and 5 and the other's at 0 and 10, the node at 0 stays, 10 is added without links and 5 is
// freed.
void Partyp::MergeNodesFrom(const Partyp& other) {
  // Gathered as pointers and freed last, because freeing a node inside the index loop would shift
  // the nodes behind it and skip one.
  std::vector<LinkNodetyp*> surplus;
  for (int i = 1; i <= NodeCount(); ++i) {
    if (!other.HasNodeAtPositionOf(*GetNode(i))) surplus.push_back(GetNode(i));
  }
  for (int i = 1; i <= other.NodeCount(); ++i) {
    if (!HasNodeAtPositionOf(*other.GetNode(i))) nodes_.AddNode(other.GetNode(i)->CopyWithoutLinks());
  }
  for (LinkNodetyp* node : surplus) nodes_.FreeNode(node);
  SelectRepresentation(other.SelectedRepresentationIndex());
}

std::unique_ptr<LinkNodetyp> Partyp::CreateNode(double position) const {
  return std::make_unique<LinkNodetyp>(position);
}

std::string Partyp::GetNamePrefix() const { return TextOr(Texts().Part, "Part"); }

// The third part of a design is "Part-3" with the fallback prefix. The name follows the place in
// the list, not the ID, so it changes when parts before it leave.
std::string Partyp::GetName() const {
  const int index = IndexInOwner();
  return index == 0 ? std::string() : GetNamePrefix() + "-" + std::to_string(index);
}

int Partyp::IndexInOwner() const { return owner_ ? owner_->IndexOfPart(this) : 0; }

// The new ID is stored before the design is told, and the old one is passed along so that the
// design can find the entry to move. Setting the same ID again tells nobody.
void Partyp::SetID(std::int32_t id) {
  const std::int32_t old = id_;
  id_ = id;
  if (owner_ && old != id) owner_->PartIDChanged(*this, old);
}

// Works on the design passed in, not the owner, so a part can get its ID before it joins. A
// highest ID of 41 gives 42.
void Partyp::TakeNextID(const Assemblytyp* design) {
  if (design) SetID(design->MaxPartID() + 1);
}

// Partner IDs move by the same n, so the links hold only if the partners are offset too: part 3
// linked to 5 becomes, with n = 10, part 13 linked to 15.
void Partyp::OffsetIDs(std::int32_t n) {
  SetID(id_ + n);
  nodes_.OffsetPartnerIDs(n);
}

void Partyp::Translate(const TqmVectorRec& v) {
  TqmMatrixRec m{};
  ApplyMatrix(m.MakeTranslation(v));
}

TqmVectorRec Partyp::GetDirection() const { return TqmVectorRec{1, 0, 0, 0}; }

// Both lines are set to the default first because GetAxisFrame may leave its argument untouched
// and its answer is not checked: a part without an axis takes part with the default line.
TqmLineRec Partyp::FrameRelativeTo(const Partyp& other) const {
  TqmLineRec own{};
  TqmLineRec theirs{};
  own.SetDefault();
  theirs.SetDefault();
  GetAxisFrame(own);
  other.GetAxisFrame(theirs);
  return own.ConnectorTo(theirs);
}

TqmLineRec Partyp::LinkFrameRelativeTo(const Partyp& other) const {
  TqmLineRec own{};
  TqmLineRec theirs{};
  own.SetDefault();
  theirs.SetDefault();
  GetLinkFrame(own);
  other.GetLinkFrame(theirs);
  return own.ConnectorTo(theirs);
}

void Partyp::PlaceRelativeTo(const Partyp& other, TqmLineRec& line) const {
  PlaceFromNodePair(NodeLinkedTo(other), other, line, other.NodeLinkedTo(*this));
}

// Measures between the feet of both points on the connector, not between the points themselves.
// With a connector along Z and points (0,0,0) and (3,0,4), the length is 4, not 5. The length is
// never negative; the direction comes from the connector alone.
void Partyp::PlaceFromNodePair(const LinkNodetyp* own, const Partyp& other, TqmLineRec& line,
                               const LinkNodetyp* otherNode) const {
  // Set before anything can return early, so the caller gets the default line when a node or its
  // point is missing.
  line.SetDefault();
  const TqmLineRec connector = LinkFrameRelativeTo(other);
  TqmPointRec ownPoint{};
  TqmPointRec otherPoint{};
  if (!own || !otherNode || !GetNodePoint(*own, ownPoint) || !other.GetNodePoint(*otherNode, otherPoint)) return;
  const TqmPointRec a = connector.ProjectPoint(ownPoint);
  const TqmPointRec b = connector.ProjectPoint(otherPoint);
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double dz = b.Z - a.Z;
  line.MakeFromDirection(ownPoint, connector.Direction, std::sqrt(dx * dx + dy * dy + dz * dz));
}

double Partyp::AxisPositionOfPoint(const TqmPointRec& point) const {
  TqmLineRec axis{};
  axis.SetDefault();
  GetAxisFrame(axis);
  return axis.DistanceAlong(point);
}

// Other parts are unlinked while this part still has its nodes and ID. Freed first, the nodes
// would leave links in other parts naming this one. Without an owner only the nodes are freed.
void Partyp::UnlinkAndClearNodes() {
  if (owner_) {
    const int self = IndexInOwner();
    for (int j = 1; j <= owner_->PartCount(); ++j) {
      if (j != self) owner_->UnlinkParts(j, self);
    }
  }
  nodes_.FreeAllNodes();
}

bool Partyp::FindNodeLinkedTo(std::int32_t id, int& index) const {
  index = NodeIndexLinkedTo(id);
  return index == 0;
}

// The position is written only on success, so a caller may preset it with a default.
bool Partyp::FindNodePositionLinkedTo(std::int32_t id, double& position) const {
  const int index = NodeIndexLinkedTo(id);
  if (index == 0) return true;
  position = GetNodePosition(index);
  return false;
}

int Partyp::LinkCountOfNode(int i) const {
  const LinkNodetyp* node = GetNode(i);
  return node ? node->LinkCount() : 0;
}

// The partner may be set although the answer is null: the part exists but has no link back.
// Callers must therefore test the answer, not the partner.
Linktyp* Partyp::FindPartnerLink(const Linktyp& link, Partyp*& partner, LinkNodetyp*& partnerNode) const {
  partner = owner_ ? owner_->PartWithID(link.GetPartnerID()) : nullptr;
  partnerNode = nullptr;
  if (!partner) return nullptr;
  Linktyp* back = nullptr;
  if (partner->FindLinkToPart(id_, back, partnerNode)) return nullptr;
  return back;
}

// Follows links node to node and does not cross to a partner's other nodes. Each node is listed
// before its links are followed, which ends the recursion when two nodes link to each other.
void Partyp::CollectLinkedNodes(LinkNodetyp* node, TklLinkNodes& list) {
  if (!node) return;
  if (!list.ContainsNode(node)) list.AddNode(node);
  if (!owner_) return;
  for (int j = 1; j <= node->LinkCount(); ++j) {
    Partyp* partner = nullptr;
    LinkNodetyp* partnerNode = nullptr;
    if (FindPartnerLink(*node->GetLink(j), partner, partnerNode) && !list.ContainsNode(partnerNode)) {
      partner->CollectLinkedNodes(partnerNode, list);
    }
  }
}

// Null when no node could be added, which is why LinkAtPosition tests the node.
LinkNodetyp* Partyp::GetOrAddNodeAt(double position) {
  int index = FindNodeAt(position);
  if (index == 0) index = AddNode(position);
  return GetNode(index);
}

// Takes the link over even when it fails. A node made for the link stays if adding the link then
// fails, and the index still names it.
bool Partyp::LinkAtPosition(std::unique_ptr<Linktyp> link, double position, int& index) {
  LinkNodetyp* node = GetOrAddNodeAt(position);
  index = IndexOfNode(node);
  return !node || node->AddLink(std::move(link)) == 0;
}

int Partyp::FindNodeAt(double position) const {
  int index = 0;
  nodes_.FindNodeAt(index, position);
  return index;
}

bool Partyp::FindOrAddNodeAt(int& index, double position) {
  index = FindNodeAt(position);
  if (index == 0) index = AddNode(position);
  return index == 0;
}

bool Partyp::LinkNodeWith(LinkNodetyp* own, Partyp* other, LinkNodetyp* otherNode) {
  return !owner_ || owner_->LinkPartObjects(this, own, other, otherNode);
}

bool Partyp::LinkNodeObjects(LinkNodetyp* own, LinkNodetyp* otherNode) {
  return !owner_ || owner_->LinkNodeObjects(own, otherNode);
}

bool Partyp::IsLinkedTo(const Partyp& other) const { return owner_ && owner_->ArePartsLinked(*this, other); }

void Partyp::CollectDirectlyLinkedParts(TklParts& list) const { CollectLinkedParts(nullptr, list); }

// Goes one step only: this part and its direct partners. A partner linked through two nodes is
// listed once, and an ID with no part in the design is passed over.
void Partyp::CollectLinkedParts(const TklParts* filter, TklParts& list) const {
  auto* self = const_cast<Partyp*>(this);
  if (!filter || !filter->HasPart(self)) list.AddUnique(self);
  if (!owner_) return;
  for (int i = 1; i <= NodeCount(); ++i) {
    const LinkNodetyp* node = GetNode(i);
    for (int j = 1; j <= node->LinkCount(); ++j) {
      Partyp* partner = owner_->PartWithID(node->GetLink(j)->GetPartnerID());
      if (partner && (!filter || !filter->HasPart(partner))) list.AddUnique(partner);
    }
  }
}

// The list is emptied before the filter is read, so the two must not be the same list. With P
// linked at node A and Q at node B, asking for A leaves this part and P.
void Partyp::CollectPartsLinkedAtNode(const LinkNodetyp* node, const TklParts* filter, TklParts& list) const {
  list.Clear();
  CollectLinkedParts(filter, list);
  // Runs backwards so that taking an item out moves only items already looked at.
  for (int i = list.Count() - 1; i >= 0; --i) {
    Partyp* part = list.GetPart(i);
    if (part != this && NodeLinkedTo(*part) != node) list.ExtractAt(i);
  }
}

void Partyp::CollectPartsLinkedAtNodeAll(const LinkNodetyp* node, TklParts& list) const {
  CollectPartsLinkedAtNode(node, nullptr, list);
  list.Remove(const_cast<Partyp*>(this));
}

// What is linked anywhere, less this part and less what is linked at the node. With P at node A
// and Q at node B, asking for A gives Q.
void Partyp::CollectPartsLinkedElsewhere(const LinkNodetyp* node, const TklParts* filter, TklParts& list) const {
  list.Clear();
  CollectLinkedParts(filter, list);
  list.Remove(const_cast<Partyp*>(this));
  TklParts atNode;
  CollectPartsLinkedAtNodeAll(node, atNode);
  list.RemoveAll(atNode);
}

void Partyp::CollectClosureAwayFromNode(const LinkNodetyp* node, TklParts& list) const {
  CollectClosureAwayFromNodeExcept(node, nullptr, list);
}

// The parts at the node become the walk's filter, which blocks only the first step. In the run P -
// this - Q - R, the side away from P gives this, Q and R; if R also links to P, the walk reaches P
// by that way and lists it.
void Partyp::CollectClosureAwayFromNodeExcept(const LinkNodetyp* node, const TklParts* exclusion,
                                              TklParts& list) const {
  TklParts filter;
  CollectPartsLinkedAtNodeAll(node, filter);
  if (exclusion) filter.AddAllMissing(*exclusion);
  CollectAllLinkedPartsExcept(&filter, list);
}

namespace {

// The two kinds of list the walk of linked parts fills.
struct PartListOut {
  TklParts& List;
  int Count() const { return List.Count(); }
  Partyp* At(int i) const { return List.GetPart(i); }
  void Add(Partyp* part) { List.AddPart(part); }
  void AddUnique(Partyp* part) { List.AddUnique(part); }
};

struct PartArrayOut {
  std::vector<Partyp*>& List;
  int Count() const { return static_cast<int>(List.size()); }
  Partyp* At(int i) const { return List[static_cast<std::size_t>(i)]; }
  void Add(Partyp* part) { List.push_back(part); }
  // A linear search, affordable because the walk calls it only once, for its first part; later
  // parts go through the marks.
  void AddUnique(Partyp* part) {
    if (std::find(List.begin(), List.end(), part) == List.end()) List.push_back(part);
  }
};

}  // namespace

void Partyp::CollectAllLinkedPartsExcept(const TklParts* filter, TklParts& list) const {
  PartListOut out{list};
  std::vector<bool> listed;
  WalkAllLinked(filter, out, listed);
}

void Partyp::CollectAllLinkedPartsExcept(const TklParts* filter, std::vector<Partyp*>& list,
                                         std::vector<bool>& listedPlaces) const {
  PartArrayOut out{list};
  WalkAllLinked(filter, out, listedPlaces);
  // Without a design the walk returns before it resets the marks, so those left from an earlier
  // call are dropped here.
  if (!owner_) listedPlaces.clear();
}

// Depth first, in the order a recursive walk takes, but on an explicit
// stack: a duct run can be thousands of parts long.
template <class List>
void Partyp::WalkAllLinked(const TklParts* filter, List& list, std::vector<bool>& listed) const {
  auto* self = const_cast<Partyp*>(this);
  if (!filter || !filter->HasPart(self)) list.AddUnique(self);
  if (!owner_) return;
  // What the list holds, looked up in constant time: a long run stays
  // linear. A part of the design is marked by its place there, one bit
  // each; any other part, in a table of its own.
  listed.assign(static_cast<std::size_t>(owner_->PartCount()) + 1, false);
  TklAddressMap<bool> outside;
  const auto placeOf = [this](const Partyp* part) { return static_cast<std::size_t>(owner_->IndexOfPart(part)); };
  const auto isListed = [&](const Partyp* part, std::size_t place) {
    return place != 0 ? static_cast<bool>(listed[place]) : outside.Contains(part);
  };
  const auto markListed = [&](const Partyp* part, std::size_t place) {
    if (place != 0) {
      listed[place] = true;
    } else {
      (void)outside.Insert(part, true);
    }
  };
  // Parts the caller's list already held count as listed, so the walk neither adds them again nor
  // enters them.
  for (int i = 0; i < list.Count(); ++i) markListed(list.At(i), placeOf(list.At(i)));
  // Where the walk stands in one part: the next node and link to read, both from 1. It resumes
  // there once a partner's whole branch is done.
  struct Step {
    const Partyp* Part;
    int Node;
    int Link;
    std::size_t Place;  // in the design; 0 for none
  };
  const auto count = static_cast<std::size_t>(owner_->PartCount());
  const auto partAt = [this](std::size_t place) { return owner_->GetPart(static_cast<int>(place)); };
  std::vector<Step> stack{{this, 1, 1, placeOf(this)}};
  while (!stack.empty()) {
    // A reference into the stack, which push_back may move. The push must stay the last use in a
    // pass; reading step after it could read freed memory.
    Step& step = stack.back();
    if (step.Node > step.Part->NodeCount()) {
      stack.pop_back();
      continue;
    }
    const LinkNodetyp* node = step.Part->GetNode(step.Node);
    if (step.Node == 1 && step.Link == 1) {
      // The part's other nodes are asked for while the first one is read.
      for (int n = 2; n <= step.Part->NodeCount(); ++n) step.Part->GetNode(n)->AskForPartnerIDs();
      // A run of linked parts mostly follows the design's order: the parts
      // after this one there are asked for ahead, one level of their objects
      // nearer each step. A part is found by ID and place alone, so of the
      // part only its list of nodes is read, and of a node its first partner
      // and link count.
      if (const std::size_t at = step.Place; at != 0) {
        // Places run from 1 to count, so the last one is allowed. At place 5 of 12, place 13 is
        // past the end and skipped, while place 9 is still asked for.
        if (at + 8 <= count) partAt(at + 8)->nodes_.AskForNodes();
        if (at + 4 <= count) {
          const Partyp* ahead = partAt(at + 4);
          for (int n = 1; n <= ahead->NodeCount(); ++n) ahead->GetNode(n)->AskForPartnerIDs();
        }
      }
    }
    // Past the node's last link, the walk goes on to link 1 of the next node; a node without links
    // is left at once.
    if (step.Link > node->LinkCount()) {
      ++step.Node;
      step.Link = 1;
      continue;
    }
    // The ID from the node: most nodes keep their one link's partner there.
    // A part with a place in the list is of this part's design.
    const Assemblytyp* design = step.Place != 0 ? owner_ : step.Part->owner_;
    // The link number moves on before the partner is entered, so the walk continues with the next
    // link when it comes back, instead of entering the same partner for ever.
    Partyp* partner = design->PartWithID(node->PartnerIDOfLink(step.Link++));
    // The filter only stops the first step from this part.
    const TklParts* stepFilter = stack.size() == 1 ? filter : nullptr;
    if (!partner) continue;
    // A run mostly links neighbours in the list: the places beside this
    // part's are tried there first, so that the partner is not read.
    std::size_t place = 0;
    if (const std::size_t at = step.Place; at != 0 && at < count && partAt(at + 1) == partner) {
      place = at + 1;
    } else if (at > 1 && partAt(at - 1) == partner) {
      place = at - 1;
    } else {
      // The design looks up any partner that is not a neighbour. Place 0 means it is not in this
      // part's design, and its mark goes to the separate table.
      place = placeOf(partner);
    }
    // A partner stopped by the filter is not marked, so another route may still list it.
    if ((stepFilter && stepFilter->HasPart(partner)) || isListed(partner, place)) continue;
    list.Add(partner);
    // Marked when listed, not when its branch is finished, so rings end: in A - B - C - A, the
    // link from C back to A finds A already marked.
    markListed(partner, place);
    // A part with neither a place nor an owner has no design to look up its partner IDs in, so it
    // is listed but not entered.
    if (place != 0 || partner->owner_) stack.push_back({partner, 1, 1, place});
  }
}

void Partyp::CollectUnlinkedParts(TklParts& list) const {
  if (!owner_) return;
  for (int i = 1; i <= owner_->PartCount(); ++i) {
    Partyp* part = owner_->GetPart(i);
    if (part != this && !IsLinkedTo(*part)) list.AddPart(part);
  }
}

// Counts nodes, not links: a node with two links counts once.
int Partyp::LinkedNodeCount() const {
  int count = 0;
  for (int i = 1; i <= NodeCount(); ++i) count += GetNode(i)->HasLinks() ? 1 : 0;
  return count;
}

LinkNodetyp* Partyp::FirstLinkedNode() const {
  for (int i = 1; i <= NodeCount(); ++i) {
    if (GetNode(i)->HasLinks()) return GetNode(i);
  }
  return nullptr;
}

bool Partyp::GetFirstLinkedNodePoint(TqmPointRec& point) const {
  const LinkNodetyp* node = FirstLinkedNode();
  return node && GetNodePoint(*node, point);
}

// With only node 2 linked the answer is node 2; with both or neither linked it is node 1, and null
// for a part without nodes.
LinkNodetyp* Partyp::ReferenceNode() const { return HasOneLinkedNode() ? FirstLinkedNode() : GetNode(1); }

// Starts as the origin, with 1 as the fourth value for a point, and stays so in the base, where no
// node has a point.
TqmPointRec Partyp::GetReferenceNodePoint() const {
  TqmPointRec point{0, 0, 0, 1};
  if (const LinkNodetyp* node = ReferenceNode()) GetNodePoint(*node, point);
  return point;
}

bool Partyp::UnlinkFrom(const Partyp& other) {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  if (FindLinkToPartObject(other, link, node)) return true;
  node->FreeLinkObject(link);
  return false;
}

std::string Partyp::GetNodeName(const LinkNodetyp& node) const {
  return TextOr(Texts().Node, "Node") + "-" + std::to_string(IndexOfNode(&node));
}

void Partyp::WriteNodeReport(const std::string& prefix, TklStream& stream) const {
  stream.WriteLine(prefix + TextOr(Texts().NumberOfNodes, "Number of Nodes") + ": " + std::to_string(NodeCount()));
  for (int i = 1; i <= NodeCount(); ++i) GetNode(i)->WriteReport(prefix, stream);
}

void Partyp::DumpToTranscript(const std::string& prefix, TklStream& stream) const {
  stream.WriteLine(prefix + "PART: " + GetTypeName());
  stream.WriteLine(prefix + "Index: " + std::to_string(IndexInOwner()));
  stream.WriteLine(prefix + "Name: " + GetName());
}

void Partyp::DumpWithID(TklStream& stream) const {
  const std::string id = std::to_string(id_);
  stream.WriteLine(owner_ ? ClassName() + " [ID:" + id + " Owner:" + owner_->ClassName() + "]"
                          : ClassName() + "[ID:" + id + " Owner:nil]");
  stream.Indent();
  nodes_.DumpToTranscript(stream);
  stream.Outdent();
}

// The inner function holds the callback by reference, so it is valid only during this call; the
// stream must not keep it for later.
void Partyp::DrawAsEntityGroup(TklCADStream& stream, const TklPartDrawCallback& callback, TklEventObject* tag) {
  stream.DrawOwnedGroup(tag, this, [this, &callback](TklCADStream& inner, TklEventObject*, TklEventObject*) {
    callback(inner, *this);
  });
}

void Partyp::GetExtents(TqmExtentsBoxRec& box) {
  TklExtentsCADStream stream;
  DrawRepresentation(stream);
  stream.MergeInto(box);
}

// Node positions are turned into distances first, since the maker expects lengths from the start:
// where positions are fractions, 0.5 on a part 10 long is passed as 5.
TklModifierPtr Partyp::CreateNodeLineModifier() const {
  const TklNodeLineModifierMaker maker = NodeLineModifierMaker();
  TqmLineRec axis{};
  if (!maker || !GetAxisFrame(axis)) return TklModifierPtr(nullptr, nullptr);
  std::vector<double> distances;
  for (int i = 1; i <= NodeCount(); ++i) distances.push_back(DistanceOfNode(*GetNode(i)));
  return maker(axis.StartPoint(), axis.EndPoint(), true, true, distances);
}

void Partyp::SetNodeLineModifierMaker(TklNodeLineModifierMaker maker) { NodeLineMaker() = maker; }

TklNodeLineModifierMaker Partyp::NodeLineModifierMaker() { return NodeLineMaker(); }

LinkNodetyp* Partyp::NodeLinkedTo(const Partyp& other) const { return GetNode(NodeIndexLinkedTo(other.GetID())); }

// Shows through the virtual method, so a part that shows another object's representations can
// still redirect it.
void Partyp::SelectRepresentation(int i) {
  representations_->SetSelected(i);
  ShowSelectedRepresentation();
}

void Partyp::GetNodeLocation(const LinkNodetyp& /*node*/, TqmPointRec& location) const {
  location = TqmPointRec{0, 0, 0, 1};
}

bool Partyp::TryGetNodeLocation(int k, TqmPointRec& location, int& index) const {
  LinkNodetyp* node = nullptr;
  if (nodes_.FindNthNode(k, node, index)) return true;
  GetNodeLocation(*node, location);
  return false;
}

// Stops at the first node that cannot be added and leaves the earlier copies in place. The copied
// links name the same partner IDs as the originals.
bool Partyp::CopyNodesFrom(const Partyp* other) {
  if (!other) return true;
  for (int i = 1; i <= other->NodeCount(); ++i) {
    if (nodes_.AddNode(other->GetNode(i)->CopyWithLinks()) == 0) return true;
  }
  return false;
}

// The chain stops at the first failed write. Its order is the record's layout (representations,
// ID, nodes), and ReadFromFile must read in the same order.
bool Partyp::WriteToFile(VersionFiletyp& file) const {
  return file.WriteBeginBlock(kPartBlockTag) || representations_->WriteToFile(file) ||
         file.WriteID(kPartIDTag, id_) || nodes_.WriteToFile(file) || file.WriteEndBlock(kPartBlockTag);
}

bool Partyp::ReadFromFile(VersionFiletyp& file, Assemblytyp* design) {
  std::int32_t id = id_;
  if (file.ReadBeginBlock(kPartBlockTag) || representations_->ReadFromFile(file) || file.ReadID(kPartIDTag, id, 0)) {
    return true;
  }
  // Goes through SetID so that the design's index follows, and before the nodes, so that they are
  // read into a part that already has its ID. A later failure does not restore the old one.
  SetID(id);
  return nodes_.ReadFromFile(file, design, *this) || file.ReadEndBlock(kPartBlockTag);
}

void Partyp::SignalChanged(TklSIGArgs* callerArgs) {
  TklEventObject::SignalChanged(callerArgs);
  if (owner_) owner_->SignalPartChanged(this);
}

void Partyp::SignalRepresentationChanged(TklSIGArgs* callerArgs) {
  FireOneArg(representations_->ChangedRepresentation(), callerArgs,
             TklSignalKey(this, TKL_OPERATION(Partyp, SignalRepresentationChanged)));
}

// The changed representation is asked of the set, not taken from the arguments. The subclass hook
// runs before the part's own signal, so listeners find the part already brought up to date.
void Partyp::OnRepresentationSignal(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) {
  Representyp* representation = representations_->ChangedRepresentation();
  RepresentationChanged(representation, representations_->IndexOf(representation));
  SignalRepresentationChanged();
}

// The count is read anew at each step, so a visitor must not free nodes: freeing node 2 of 3 makes
// the third node number 2, and it is never visited.
bool Partyp::VisitNodes(const std::function<void(int)>& visitor) const {
  for (int i = 1; i <= NodeCount(); ++i) visitor(i);
  return true;
}
