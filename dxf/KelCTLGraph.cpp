// The elements of the centre-line graph: lines, end and mid nodes,
// connections, circles and layers.

#include "dxf/KelCTLGraph.h"

#include "drawing/KelCADStream.h"
#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelENTDataSource.h"
#include "foundation/KelException.h"
#include "foundation/KelMath.h"
#include "foundation/KelObjectArena.h"
#include "foundation/KelObjectBlock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

bool HasCircle(const TklCTLNode* node) { return node->Circle() != nullptr; }
bool IsJoined(const TklCTLNode* node) { return node->Connection() != nullptr; }

}  // namespace

// Element ---------------------------------------------------------------------------

TklCTLBase::TklCTLBase(TklCTLImporter* importer) : importer_(importer) {
  // The room was taken just before: from the open pool's last chunk, when
  // it came from a pool.
  const TklCTLElementPool* pool = TklCTLElementPool::OpenOnThisThread();
  // Settled while the pool is sure to be open: the element may be deleted after the scope has
  // closed, when the pool can no longer be asked, so the destroying delete reads this flag
  // instead.
  inPool_ = pool && pool->InLastChunk(this);
  inArena_ = !inPool_ && TklObjectArena::IsInOpenChunk(this);
}

void* TklCTLBase::operator new(std::size_t size) {
  if (TklCTLElementPool* pool = TklCTLElementPool::OpenOnThisThread()) {
    // Take gives null for an object larger than a chunk, which then gets its room below like an
    // element made outside a scope.
    if (void* room = pool->Take(size)) return room;
  }
  return TklObjectArena::TakeOrNew(size);
}

void TklCTLBase::operator delete(void* memory) noexcept {
  // A pool's room stays taken until the pool gives its chunks back.
  const TklCTLElementPool* pool = TklCTLElementPool::OpenOnThisThread();
  // This form runs when a constructor throws. The element's own flags cannot be read then, so the
  // pool is asked about the bare address.
  if (pool && pool->Holds(memory)) return;
  TklObjectArena::ReleaseFailed(memory);
}

void TklCTLBase::operator delete(TklCTLBase* element, std::destroying_delete_t) noexcept {
  if (element->inPool_) {
    element->~TklCTLBase();
    return;
  }
  // Everything needed to free the room is read out before the destructor runs, as the members are
  // gone afterwards. The dynamic_cast finds the start of the complete object, and it too needs a
  // living element.
  TklObjectBlock* block = element->block_;
  const bool inArena = element->inArena_;
  void* memory = dynamic_cast<void*>(element);
  element->~TklCTLBase();
  TklObjectArena::ReleaseMade(memory, block, inArena);
}

// Line -----------------------------------------------------------------------------

int TklCTLLine::CountNodes(bool (*test)(const TklCTLNode*)) const {
  int count = 0;
  for (int i = 0; i < NodeCount(); ++i) count += test(Node(i)) ? 1 : 0;
  return count;
}

// The index counts matching nodes alone and drops by one at each match passed. If nodes 0, 2 and 3
// match, index 1 gives node 2. A negative index, or one past the last match, gives null instead of
// throwing as MidNode does.
TklCTLNode* TklCTLLine::NthNode(int index, bool (*test)(const TklCTLNode*)) const {
  for (int i = 0; i < NodeCount(); ++i) {
    if (test(Node(i)) && index-- == 0) return Node(i);
  }
  return nullptr;
}

TklCTLLine::TklCTLLine(TklCTLImporter* importer, TklCTLLayer* layer, TklENTLineEntity* entity)
    : TklCTLEntity(importer, layer), entity_(entity) {
  if (!importer || !entity) throw std::invalid_argument("TklCTLLine needs an importer and an entity");
  // The importer takes the nodes over and the line keeps plain pointers to them. The entity is
  // told of the line last, so a failure while the nodes are made leaves it without a pointer to a
  // half-built line.
  startNode_ = static_cast<TklCTLEndNode*>(importer->AddNode(importer->NewEndNode(this, 0)));
  endNode_ = static_cast<TklCTLEndNode*>(importer->AddNode(importer->NewEndNode(this, 1)));
  entity_->SetCentreLine(this);
}

TklCTLEndNode* TklCTLLine::EndNodeAt(bool atEnd) const { return atEnd ? endNode_ : startNode_; }

TqmLineRec TklCTLLine::GetLine() const { return entity_->Line(); }

void TklCTLLine::AddMidNode(TklCTLMidNode* node) { midNodes_.push_back(node); }

int TklCTLLine::MidNodeCount() const { return static_cast<int>(midNodes_.size()); }

TklCTLMidNode* TklCTLLine::MidNode(int index) const {
  if (index < 0 || index >= MidNodeCount()) throw EklListIndexError(index);
  return midNodes_[static_cast<std::size_t>(index)];
}

int TklCTLLine::NodeCount() const { return MidNodeCount() + 2; }

// Index 0 is the start, 1 the end, and the mid nodes follow in the order they were made: Node(4)
// is MidNode(2). Searches in index order therefore meet the ends first. An index out of range
// throws in MidNode.
TklCTLNode* TklCTLLine::Node(int index) const {
  if (index == 0) return startNode_;
  if (index == 1) return endNode_;
  return MidNode(index - 2);
}

int TklCTLLine::CircledNodeCount() const { return CountNodes(HasCircle); }

TklCTLNode* TklCTLLine::CircledNode(int index) const { return NthNode(index, HasCircle); }

int TklCTLLine::CircledMidNodeCount() const {
  return static_cast<int>(std::count_if(midNodes_.begin(), midNodes_.end(), [](auto* n) { return n->Circle(); }));
}

TklCTLMidNode* TklCTLLine::CircledMidNode(int index) const {
  for (TklCTLMidNode* node : midNodes_) {
    if (node->Circle() && index-- == 0) return node;
  }
  return nullptr;
}

int TklCTLLine::JoinedNodeCount() const { return CountNodes(IsJoined); }

TklCTLNode* TklCTLLine::JoinedNode(int index) const { return NthNode(index, IsJoined); }

// The index counts joined nodes, not connections: a line with two nodes in one connection finds it
// under two indices.
TklCTLConnect* TklCTLLine::Connection(int index) const {
  TklCTLNode* node = JoinedNode(index);
  return node ? node->Connection() : nullptr;
}

TklCTLConnect* TklCTLLine::ConnectionWithLine(const TklCTLLine* line) const {
  for (int i = 0; i < NodeCount(); ++i) {
    TklCTLConnect* connection = Node(i)->Connection();
    if (connection && connection->HasLine(line)) return connection;
  }
  return nullptr;
}

bool TklCTLLine::IsConnectedToLine(const TklCTLLine* line) const {
  // Links are kept between different lines, so for the line itself the nodes are searched. For
  // another line the link counts answer without a walk over the nodes.
  if (line == this) return ConnectionWithLine(line) != nullptr;
  return HasLink(line);
}

// Keeps, for each linked line, the number of connections shared with it. Two lines that share two
// connections have count 2, and stay linked when one of those goes. The first few lines sit in a
// small array inside the object and the rest in a table made on demand; a line must be in one of
// the two places, not both.
void TklCTLLine::AddLink(const TklCTLLine* other, int delta) {
  for (std::uint8_t i = 0; i < nearLinks_; ++i) {
    if (nearLinked_[i] != other) continue;
    nearLinkCounts_[i] += delta;
    if (nearLinkCounts_[i] <= 0) {
      --nearLinks_;
      // The last entry fills the gap, so the array stays dense: dropping entry 0 of 3 moves entry
      // 2 there. The order of the entries carries no meaning.
      nearLinked_[i] = nearLinked_[nearLinks_];
      nearLinkCounts_[i] = nearLinkCounts_[nearLinks_];
    }
    return;
  }
  // Must come before the search for a free near entry. An entry may have become free since the
  // line went into the table, and using it would split the line's count over both places.
  if (moreLinks_ && moreLinks_->Contains(other)) {
    moreLinks_->Add(other, delta);
    return;
  }
  // Taking away a link that is not there changes nothing.
  if (delta <= 0) return;
  if (nearLinks_ < kNearLinks) {
    nearLinked_[nearLinks_] = other;
    nearLinkCounts_[nearLinks_] = delta;
    ++nearLinks_;
    return;
  }
  if (!moreLinks_) moreLinks_ = std::make_unique<TklCTLLineCounts>();
  moreLinks_->Add(other, delta);
}

bool TklCTLLine::HasLink(const TklCTLLine* other) const {
  for (std::uint8_t i = 0; i < nearLinks_; ++i) {
    if (nearLinked_[i] == other) return true;
  }
  return moreLinks_ && moreLinks_->Contains(other);
}

TklCTLConnect* TklCTLLine::ConnectionWithNode(const TklCTLNode* node) const {
  for (int i = 0; i < NodeCount(); ++i) {
    TklCTLConnect* connection = Node(i)->Connection();
    if (connection && connection->HasNode(node)) return connection;
  }
  return nullptr;
}

bool TklCTLLine::IsConnectedToNode(const TklCTLNode* node) const { return ConnectionWithNode(node) != nullptr; }

TklCTLMidNode* TklCTLLine::FindMidNodeAt(const TqmPointRec& point) const {
  return Importer()->FindMidNodeOf(this, point);
}

void TklCTLLine::AttachCircle(const TklENTCircleEntity* circle, TklCTLLayer* /*layer*/) {
  const TqmLineRec line = GetLine();
  const TqmCircleRec& record = circle->Circle();
  // A circle in a plane through the line marks no diameter of it.
  if (!record.Axis().IsParallelTo(line.Direction)) return;
  const TqmPointRec centre = record.Centre();
  // The first node at the centre in index order: an end, else the earliest
  // mid node there.
  TklCTLNode* node = nullptr;
  if (startNode_->Position().SameAs(centre)) node = startNode_;
  else if (endNode_->Position().SameAs(centre)) node = endNode_;
  else node = FindMidNodeAt(centre);
  // A centre off the line makes no node, and its circle is dropped. Where the node found already
  // carries a circle, the new one replaces it.
  if (!node && line.Contains(centre)) node = CreateMidNodeAt(centre);
  if (node) node->SetCircle(std::make_unique<TklCTLCircle>(Importer(), record));
}

bool TklCTLLine::GetDiameters(double& d1, double& d2) const {
  const int count = CircledNodeCount();
  // With no circle, or with more than two, the caller's diameters stay as they were.
  if (count == 0 || count > 2) return false;
  const TklCTLNode* a = CircledNode(0);
  const double da = a->Circle()->Diameter();
  if (count == 1) {
    // A circle on a mid node sets both diameters. One on an end node sets that end's diameter
    // alone, and the other keeps the caller's value.
    if (dynamic_cast<const TklCTLMidNode*>(a)) d1 = d2 = da;
    else if (a == startNode_) d1 = da;
    else d2 = da;
    return true;
  }
  const TklCTLNode* b = CircledNode(1);
  const double db = b->Circle()->Diameter();
  const double fa = a->Fraction();
  const double fb = b->Fraction();
  // Two circles at one place (a line of length 0) give no taper: each
  // keeps its own end. A taper beyond the range of a double does likewise.
  d1 = da;
  d2 = db;
  if (!SameFloat(fa, fb)) {
    // The diameter is carried on in a straight line to both ends. A diameter of 10 at fraction
    // 0.25 and 20 at 0.75 give a slope of 20, so 5 at the start and 25 at the end.
    const double slope = (db - da) / (fb - fa);
    const double start = da - fa * slope;
    if (std::isfinite(start) && std::isfinite(start + slope)) {
      d1 = start;
      d2 = start + slope;
    }
  }
  // A steep taper runs out below 0 before the line ends.
  d1 = std::max(d1, 0.0);
  d2 = std::max(d2, 0.0);
  return false;
}

// A single circle on an end node is not enough, since it tells nothing of the other end; a single
// one on a mid node is.
bool TklCTLLine::HasCircleDiameter() const { return CircledNodeCount() > 1 || CircledMidNodeCount() > 0; }

TklCTLMidNode* TklCTLLine::CreateMidNodeAt(const TqmPointRec& point) {
  return NewMidNode(GetLine().FractionAlong(point));
}

void TklCTLLine::Relate(TklCTLLine* other) {
  if (IsConnectedToLine(other)) return;
  RelateKnowing(other, TklCTLPairFacts::Of(GetLine(), other->GetLine(), false));
}

// Tries the joins in a fixed order: ends that meet, then ends lying on the other line, then a
// crossing inside both. The facts must have been found with this line first and the other second,
// as their mine and theirs depend on it.
void TklCTLLine::RelateKnowing(TklCTLLine* other, const TklCTLPairFacts& facts) {
  if (IsConnectedToLine(other)) return;
  // Each join makes the lines connected, and every step below does nothing
  // for connected lines: the first join ends the relating. The facts stop
  // where that happens; where the lines are still apart after all, the
  // steps' facts are found here.
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      // Bit 2 * i + j stands for end i of this line and end j of the other, 0 being the start. The
      // value 4, bit 2, thus says that this line's end meets the other's start.
      if (facts.EndsMeet & (1u << (2 * i + j))) EndNodeAt(i == 1)->JoinCoincident(other->EndNodeAt(j == 1));
    }
  }
  if (IsConnectedToLine(other)) return;
  // The facts given are const, so what they lack is filled in on a copy, and no sooner than a step
  // needs it.
  TklCTLPairFacts known = facts;
  if (!known.OnLineKnown) known.FindOnLine(GetLine(), other->GetLine());
  for (int i = 0; i < 2; ++i) {
    if (known.MineOnTheirs & (1u << i)) EndNodeAt(i == 1)->JoinIfOnLine(other);
  }
  for (int j = 0; j < 2; ++j) {
    if (known.TheirsOnMine & (1u << j)) other->EndNodeAt(j == 1)->JoinIfOnLine(this);
  }
  if (IsConnectedToLine(other)) return;
  if (!known.CrossingKnown) known.FindCrossing(GetLine(), other->GetLine(), false);
  if (known.Crosses) JoinAtCrossing(other, known.Crossing);
}

// Looks for a crossing alone; ends that meet are left to Relate.
void TklCTLLine::Intersect(TklCTLLine* other) {
  if (IsConnectedToLine(other)) return;
  TklCTLCrossing crossing;
  if (CrossingWith(*other, crossing)) JoinAtCrossing(other, crossing);
}

void TklCTLLine::JoinAtCrossing(TklCTLLine* other, const TklCTLCrossing& crossing) {
  // A new mid node takes its fraction from the distance the crossing test
  // found, as FractionAlong would find it again.
  const TqmPointRec& x = crossing.Place;
  // A mid node already at the place is used again, which lets a third line through the same point
  // come into the existing connection instead of starting another beside it.
  TklCTLMidNode* mine = FindMidNodeAt(x);
  if (!mine) mine = NewMidNode(crossing.Mine);
  TklCTLMidNode* theirs = other->FindMidNodeAt(x);
  if (!theirs) theirs = other->NewMidNode(crossing.Theirs);
  mine->ConnectTo(theirs);
}

bool TklCTLLine::CrossesAt(const TklCTLLine& other, TqmPointRec& x) const {
  TklCTLCrossing crossing;
  if (!CrossingWith(other, crossing)) return false;
  // The caller's point is written on success alone.
  x = crossing.Place;
  return true;
}

bool TklCTLLine::CrossingWith(const TklCTLLine& other, TklCTLCrossing& crossing) const {
  return TklCTLPairFacts::CrossingOf(GetLine(), other.GetLine(), false, crossing);
}

TklCTLMidNode* TklCTLLine::NewMidNode(double fraction) {
  // The node enters the line's list in its own constructor, and the importer then becomes its
  // owner. Nothing more has to be registered here.
  auto node = std::make_unique<TklCTLMidNode>(Importer(), this, fraction);
  return static_cast<TklCTLMidNode*>(Importer()->AddNode(std::move(node)));
}

bool TklCTLLine::Generate() { return Importer()->LineCreated(this); }

void TklCTLLine::Draw(TklCADStream& stream) {
  const TqmLineRec line = GetLine();
  stream.DrawLine(line.StartPoint(), line.EndPoint());
  for (int i = 0; i < NodeCount(); ++i) Node(i)->Draw(stream);
}

// Nodes ----------------------------------------------------------------------------

TklCTLNode::~TklCTLNode() {
  // A graph freed whole frees its connections first, without a word to
  // their nodes, which follow.
  if (connection_ && !(Importer() && Importer()->IsFreeingGraph())) connection_->Remove(this);
}

TqmLineRec TklCTLNode::GetLine() const { return line_->GetLine(); }

void TklCTLNode::SetCircle(std::unique_ptr<TklCTLCircle> circle) {
  circle_ = std::move(circle);
  // The circle needs its way back to the node. Passing null simply removes the circle.
  if (circle_) circle_->SetNode(this);
}

// Returns the connection in which both nodes end up. Where each already has a different one, this
// node's survives and the other's is freed, so no pointer to the other may be used after the call.
TklCTLConnect* TklCTLNode::ConnectTo(TklCTLNode* node) {
  TklCTLConnect* mine = connection_;
  TklCTLConnect* theirs = node->connection_;
  if (mine && theirs) {
    if (mine != theirs) {
      // The nodes must move over before the other connection is freed; by then it has no nodes or
      // lines left whose links its destructor would undo.
      mine->TakeOver(theirs);
      Importer()->FreeConnect(theirs);
    }
    return mine;
  }
  if (mine) {
    mine->Add(node);
    return mine;
  }
  if (theirs) {
    theirs->Add(this);
    return theirs;
  }
  TklCTLConnect* connection = Importer()->AddConnect(std::make_unique<TklCTLConnect>(Importer()));
  connection->Add(this);
  connection->Add(node);
  return connection;
}

bool TklCTLNode::IsJoinedTo(const TklCTLNode* node) const { return connection_ && connection_->HasNode(node); }

double TklCTLNode::Fraction() const { return GetLine().FractionAlong(Position()); }

double TklCTLNode::Distance() const { return GetLine().DistanceAlong(Position()); }

// The node itself is not counted: a connection of 3 nodes gives 2.
int TklCTLNode::JoinedCount() const { return connection_ ? connection_->Count() - 1 : 0; }

bool TklCTLNode::JoinedNode(int index, TklCTLNode*& node, TklCTLLine*& line) const {
  if (!connection_) return false;
  for (int i = 0; i < connection_->Count(); ++i) {
    TklCTLNode* other = connection_->Node(i);
    // This node is skipped without using up the index. In a connection of A, this node and B,
    // index 1 gives B. Without a match, node and line are left unchanged.
    if (other != this && index-- == 0) {
      node = other;
      line = other->Line();
      return true;
    }
  }
  return false;
}

bool TklCTLNode::Generate() { return Importer()->NodeCreated(this); }

void TklCTLNode::Draw(TklCADStream& stream) {
  if (circle_) circle_->Draw(stream);
}

TqmPointRec TklCTLEndNode::Position() const { return GetLine().EndpointAt(endIndex_ == 1); }

// First half of a double dispatch: the type of the other node picks LinkWithEnd or LinkWithMid,
// which then calls the importer's function for that pair of types. The node on which LinkWith was
// called arrives there as the argument.
bool TklCTLEndNode::LinkWith(TklCTLNode* node) { return node->LinkWithEnd(this); }

bool TklCTLEndNode::LinkWithEnd(TklCTLEndNode* node) { return Importer()->LinkEndEnd(this, node); }

bool TklCTLEndNode::LinkWithMid(TklCTLMidNode* node) { return Importer()->LinkEndMid(this, node); }

// Looks in the connection for the one node from which this end could take a diameter, and fails
// when there are several. It also fails when this node has a circle, when its line has a circled
// mid node or more than one circled node, or when the end is not joined. The result is written on
// success alone.
bool TklCTLEndNode::SoleCircledNeighbour(TklCTLNode*& neighbour) const {
  if (Circle() || Line()->CircledMidNodeCount() > 0 || Line()->CircledNodeCount() > 1 || !Connection()) return false;
  TklCTLNode* found = nullptr;
  for (int i = 0; i < Connection()->Count(); ++i) {
    TklCTLNode* other = Connection()->Node(i);
    // A neighbour without a circle still counts if its line has a circled mid node.
    if (other == this || (!other->Circle() && other->Line()->CircledMidNodeCount() == 0)) continue;
    if (found) return false;
    found = other;
  }
  if (!found) return false;
  neighbour = found;
  return true;
}

void TklCTLEndNode::JoinIfCoincident(TklCTLEndNode* other) {
  // One join is enough for a pair of lines: once they share a connection, further places where
  // their ends meet are left alone.
  if (other->Line() == Line() || IsJoinedTo(other) || Line()->IsConnectedToLine(other->Line())) return;
  if (Position().SameAs(other->Position())) ConnectTo(other);
}

// Does not compare the positions, so the caller must already know that the ends meet, as
// RelateKnowing does from its facts.
void TklCTLEndNode::JoinCoincident(TklCTLEndNode* other) {
  if (other->Line() == Line() || IsJoinedTo(other) || Line()->IsConnectedToLine(other->Line())) return;
  ConnectTo(other);
}

void TklCTLEndNode::JoinIfOnLine(TklCTLLine* line) {
  if (line == Line() || Line()->IsConnectedToLine(line)) return;
  const TqmPointRec position = Position();
  // The nearest point of the segment falls on this end just when the end lies on the line; beyond
  // the line's ends it is the nearer end point, which then differs.
  const TqmPointRec nearest = line->GetLine().NearestPointOnSegment(position);
  if (!nearest.SameAs(position)) return;
  TklCTLMidNode* mid = line->FindMidNodeAt(nearest);
  if (!mid) mid = line->CreateMidNodeAt(nearest);
  ConnectTo(mid);
}

TklCTLMidNode::TklCTLMidNode(TklCTLImporter* importer, TklCTLLine* line, double fraction)
    : TklCTLNode(importer, line), fraction_(fraction) {
  // Read before the node is added, so it is the index at which MidNode will find it. Adding first
  // would make it one too large.
  midIndex_ = line->MidNodeCount();
  line->AddMidNode(this);
}

TqmPointRec TklCTLMidNode::Position() const { return GetLine().PointAtFraction(fraction_); }

bool TklCTLMidNode::LinkWith(TklCTLNode* node) { return node->LinkWithMid(this); }

// The arguments change places so that the end node comes first for LinkEndMid, whichever of the
// two nodes began the call.
bool TklCTLMidNode::LinkWithEnd(TklCTLEndNode* node) { return Importer()->LinkEndMid(node, this); }

bool TklCTLMidNode::LinkWithMid(TklCTLMidNode* node) { return Importer()->LinkMidMid(this, node); }

// Connection -----------------------------------------------------------------------

TklCTLConnect::~TklCTLConnect() {
  // Every pair of its lines was linked once through it; the lines of a
  // graph that is freed whole go next, and need no counts; nor do its
  // nodes need to forget it, as they go right after.
  if (Importer() && Importer()->IsFreeingGraph()) return;
  // Lines A, B and C lose one link each for A-B, A-C and B-C. A line stands in the list once,
  // however many of its nodes are here.
  for (auto a = lines_.begin(); a != lines_.end(); ++a) {
    for (auto b = std::next(a); b != lines_.end(); ++b) Link(a->first, b->first, -1);
  }
  // These nodes live on and would otherwise keep a pointer to a freed connection.
  for (TklCTLNode* node : nodes_) node->connection_ = nullptr;
}

// Both lines record the link, so that HasLink gives the same answer from either side.
void TklCTLConnect::Link(TklCTLLine* a, TklCTLLine* b, int delta) {
  a->AddLink(b, delta);
  b->AddLink(a, delta);
}

std::pair<TklCTLLine*, int>* TklCTLConnect::FindLine(const TklCTLLine* line) {
  return std::find_if(lines_.begin(), lines_.end(), [line](const auto& entry) { return entry.first == line; });
}

// The number beside each line counts its nodes in this connection. Links to the other lines are
// made with the first of them; a second node just raises the number to 2.
void TklCTLConnect::Enter(TklCTLNode* node) {
  nodes_.push_back(node);
  node->connection_ = this;
  TklCTLLine* line = node->Line();
  const auto found = FindLine(line);
  if (found != lines_.end()) {
    ++found->second;
    return;
  }
  // The line is added after this loop, so it is not linked with itself.
  for (const auto& [other, count] : lines_) Link(line, other, 1);
  lines_.emplace_back(line, 1);
}

void TklCTLConnect::Leave(const TklCTLNode* node) {
  const auto found = FindLine(node->Line());
  // While another node of the line remains here, the line keeps its entry and its links.
  if (found == lines_.end() || --found->second > 0) return;
  // The pointer is copied out because erasing the entry invalidates what was found. With the line
  // gone from the list, the loop meets just the others.
  TklCTLLine* line = found->first;
  lines_.erase(found);
  for (const auto& [other, count] : lines_) Link(line, other, -1);
}

void TklCTLConnect::CheckSize() {
  if (overfull_ || Count() <= TklCTLImporter::kMostJoinedNodes || !Importer()) return;
  // Set before the importer is told, so each connection is reported once, even if the importer
  // changes it during the call. Exactly kMostJoinedNodes nodes are still within the limit.
  overfull_ = true;
  Importer()->ConnectionOverfull(this);
}

void TklCTLConnect::Add(TklCTLNode* node) {
  Enter(node);
  CheckSize();
}

void TklCTLConnect::Remove(TklCTLNode* node) {
  const auto found = std::find(nodes_.begin(), nodes_.end(), node);
  if (found == nodes_.end()) return;
  nodes_.erase(found);
  node->connection_ = nullptr;
  // This may change link counts in the node's line, which must therefore still be alive when a
  // joined node is removed.
  Leave(node);
  // A single node joins nothing, so it is let go as well. Removing one of two nodes thus empties
  // the connection, which is then freed.
  if (nodes_.size() == 1) {
    TklCTLNode* last = nodes_.front();
    nodes_.clear();
    last->connection_ = nullptr;
    Leave(last);
  }
  // Frees this connection: nothing of it may be used afterwards.
  if (nodes_.empty() && Importer()) Importer()->FreeConnect(this);
}

void TklCTLConnect::TakeOver(TklCTLConnect* other) {
  // Copied because the other list is emptied before the nodes enter here.
  const std::vector<TklCTLNode*> taken(other->nodes_.begin(), other->nodes_.end());
  other->nodes_.clear();
  // The other connection's links go with it; each node then enters this one.
  for (const TklCTLNode* node : taken) other->Leave(node);
  for (TklCTLNode* node : taken) Enter(node);
  // The size is checked once for the whole merge, not after each node.
  CheckSize();
}

int TklCTLConnect::Count() const { return static_cast<int>(nodes_.size()); }

TklCTLNode* TklCTLConnect::Node(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return nodes_[static_cast<std::size_t>(index)];
}

bool TklCTLConnect::HasLine(const TklCTLLine* line) const {
  return std::any_of(lines_.begin(), lines_.end(), [line](const auto& entry) { return entry.first == line; });
}

bool TklCTLConnect::HasNode(const TklCTLNode* node) const {
  return std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end();
}

bool TklCTLConnect::Generate() {
  bool any = false;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // LinkWith stands left of the ||, so it runs for every pair even after one has succeeded.
    // Nodes 0, 1 and 2 give the pairs 0-1, 0-2 and 1-2.
    for (std::size_t j = i + 1; j < nodes_.size(); ++j) any = nodes_[i]->LinkWith(nodes_[j]) || any;
  }
  return any;
}

// Circle and layer -----------------------------------------------------------------

void TklCTLCircle::Draw(TklCADStream& stream) { stream.DrawCircleSegments(circle_); }

std::string TklCTLLayer::GetName() const { return entLayer_ ? entLayer_->Name() : std::string(); }

double TklCTLLayer::GetDiameter() {
  if (!Importer()) return 0;
  // A local diameter stands by itself. Otherwise the importer's default is fetched anew at each
  // call, so a changed default takes effect at once.
  if (local_) return diameter_;
  diameter_ = Importer()->GetDefaultDiameter();
  return diameter_;
}

void TklCTLLayer::ResetLocal() {
  // The stored diameter stays until the next GetDiameter overwrites it with the default.
  local_ = false;
  matchLayers_.clear();
}

int TklCTLLayer::MatchCount() const { return static_cast<int>(matchLayers_.size()); }

TklCTLLayer* TklCTLLayer::MatchLayer(int index) const {
  if (index < 0 || index >= MatchCount()) throw EklListIndexError(index);
  return matchLayers_[static_cast<std::size_t>(index)];
}

bool TklCTLLayer::HasMatchLayer(const TklCTLLayer* layer) const {
  return std::find(matchLayers_.begin(), matchLayers_.end(), layer) != matchLayers_.end();
}

void TklCTLLayer::RemoveMatchLayer(TklCTLLayer* layer) { std::erase(matchLayers_, layer); }

void TklCTLLayer::AddMatchLayer(TklCTLLayer* layer) {
  // Null and layers already listed are ignored, so the list holds each layer once.
  if (layer && !HasMatchLayer(layer)) matchLayers_.push_back(layer);
}
