#include "dxf/KelCTLDXFImport.h"

#include "dxf/KelDXFImport.h"
#include "dxf/KelENTDataSource.h"
#include "foundation/KelAlignedMapping.h"
#include "foundation/KelException.h"
#include "foundation/KelMath.h"
#include "foundation/KelParallelSlices.h"
#include "foundation/KelUnitModule.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// How far apart two elements may be and still meet: ten times the 1e-9 of
// the coordinate comparisons, so rounding never hides a contact.
constexpr double kContactMargin = 1e-8;
// A line sits in the first level of the grid where it makes at most this
// many pieces; each level's cells are this many times those of the last.
constexpr double kMostPieces = 64;
constexpr int kLevelShift = 4;  // a factor of 16 = 2^4, exact in a double
// The walks over the entities and the lines ask this many items ahead for
// the memory they will read: the entities lie wherever the reader put them,
// and a miss of the cache for each costs more than the work on it.
constexpr std::size_t kReadAhead = 8;

void ReadAhead(const void* memory, std::size_t size) {
  __builtin_prefetch(memory);
  __builtin_prefetch(static_cast<const char*>(memory) + size - 1);
}

// The call on every item in order, each read ahead; whether any call said
// so.
template <class Items, class Call>
bool CallEachReadAhead(const Items& items, const Call& call) {
  bool any = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + kReadAhead < items.size()) __builtin_prefetch(items[i + kReadAhead].get());
    any = call(items[i].get()) || any;
  }
  return any;
}

// Every cache line of an object larger than two.
void ReadAheadWhole(const void* memory, std::size_t size) {
  constexpr std::size_t kLine = 64;
  for (std::size_t at = 0; at < size; at += kLine) __builtin_prefetch(static_cast<const char*>(memory) + at);
  __builtin_prefetch(static_cast<const char*>(memory) + size - 1);
}

// The selected layer of each drawing layer, looked up once per entity: a
// drawing has a few layers and hundreds of thousands of entities, and two
// hash look-ups each cost more than a search of the few.
class SelectedLayers {
 public:
  explicit SelectedLayers(const TklCTLImporter& importer) {
    for (int i = 0; i < importer.LayerCount(); ++i) {
      const TklENTLayer* entLayer = importer.Layer(i)->EntLayer();
      if (entLayer) layers_.emplace_back(entLayer, importer.FindSelected(entLayer));
    }
    std::sort(layers_.begin(), layers_.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    layers_.erase(std::unique(layers_.begin(), layers_.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  layers_.end());
  }
  // None for a layer not selected, or not the importer's.
  TklCTLLayer* Of(const TklENTLayer* entLayer) const {
    if (entLayer == last_) return lastLayer_;
    const auto found = std::lower_bound(layers_.begin(), layers_.end(), entLayer,
                                        [](const auto& entry, const TklENTLayer* key) { return Before(entry.first, key); });
    last_ = entLayer;
    lastLayer_ = found != layers_.end() && found->first == entLayer ? found->second : nullptr;
    return lastLayer_;
  }

 private:
  static bool Before(const TklENTLayer* a, const TklENTLayer* b) { return std::less<const TklENTLayer*>()(a, b); }

  std::vector<std::pair<const TklENTLayer*, TklCTLLayer*>> layers_;
  mutable const TklENTLayer* last_ = nullptr;
  mutable TklCTLLayer* lastLayer_ = nullptr;
};

// Set by a test's scope; 0 leaves the importer's own bound.
std::atomic<std::size_t> factsHeldSet{0};
std::atomic<std::size_t> midNodesHeldSet{0};

// The most mid nodes held for a drawing of so many lines.
std::size_t MostMidNodesHeld(std::size_t lines) {
  if (const std::size_t set = midNodesHeldSet.load(std::memory_order_relaxed)) return set;
  return TklCTLImporter::kFewestMidNodesHeld + TklCTLImporter::kMidNodesHeldALine * lines;
}

// The most facts of pairs held at once for a drawing of so many lines.
std::size_t MostFactsHeld(std::size_t lines) {
  if (const std::size_t set = factsHeldSet.load(std::memory_order_relaxed)) return set;
  return std::max(TklCTLImporter::kFewestFactsHeld, TklCTLImporter::kFactsHeldALine * lines);
}

template <class Items>
auto* At(const Items& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) throw EklListIndexError(index);
  return items[static_cast<std::size_t>(index)].get();
}

}  // namespace

TklCTLImporter::BoundScope::BoundScope(std::atomic<std::size_t>& bound, std::size_t most)
    : bound_(bound), most_(bound.exchange(most)) {}

TklCTLImporter::BoundScope::~BoundScope() { bound_.store(most_); }

TklCTLImporter::FactsHeldScope::FactsHeldScope(std::size_t most) : BoundScope(factsHeldSet, most) {}

TklCTLImporter::MidNodesHeldScope::MidNodesHeldScope(std::size_t most) : BoundScope(midNodesHeldSet, most) {}

std::string TklCTLImporter::PlaceText(const TqmPointRec& p) {
  std::string text;
  for (double v : {p.X, p.Y, p.Z}) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v == 0 ? 0.0 : v);
    if (!text.empty()) text += ", ";
    text.append(buffer, result.ptr);
  }
  return text;
}

double TklCTLImporter::StartDiameter() {
  constexpr double millimetres = 200.0;
  return millimetres * TklUnits::LengthPerMillimetre();
}

TklCTLImporter::TklCTLImporter(TklENTDataSource* dataSource, TklCTLCallbacks callbacks)
    : dataSource_(dataSource), callbacks_(std::move(callbacks)), defaultDiameter_(StartDiameter()) {}

TklCTLImporter::~TklCTLImporter() {
  // The entities outlive the graph: none may point at a freed line.
  if (dataSource_) dataSource_->ResetEntityLinks();
  selected_.clear();
  selectedSet_.clear();
  layers_.clear();
  FreeGraph();
}

void TklCTLImporter::FreeGraph() {
  // The connections and the nodes go together: neither tells the other.
  freeingGraph_ = true;
  connects_.clear();
  nodes_.clear();
  freeingGraph_ = false;
  lines_.clear();
  // Every element made in the pool is gone with them.
  pool_.Release();
}

// Options --------------------------------------------------------------------------

void TklCTLImporter::SetGenerate(bool value) { SetOption(generate_, value); }
void TklCTLImporter::SetUseCircles(bool value) { SetOption(useCircles_, value); }
void TklCTLImporter::SetDefaultDiameter(double value) { SetOption(defaultDiameter_, value); }
void TklCTLImporter::SetMatch(bool value) { SetOption(match_, value); }

// Elements -------------------------------------------------------------------------

TklCTLLine* TklCTLImporter::AddLine(std::unique_ptr<TklCTLLine> line) {
  line->index_ = static_cast<int>(lines_.size());
  lines_.push_back(std::move(line));
  // While the line and its entity are at hand.
  if (lineRecords_.size() + 1 == lines_.size() && lineBoxes_.size() + 1 == lines_.size()) RecordLine(*lines_.back());
  return lines_.back().get();
}

TklCTLNode* TklCTLImporter::AddNode(std::unique_ptr<TklCTLNode> node) {
  node->index_ = static_cast<int>(nodes_.size());
  if (node->IsMidNode()) {
    midNodes_.push_back(node->index_);
    // A line of a few mid nodes finds them in its own list; one crossed by
    // many more, through the grid, which takes its earlier ones with it.
    const TklCTLLine* line = node->Line();
    const int count = line->MidNodeCount();
    if (count == kFewMidNodes + 1) {
      for (const TklCTLMidNode* earlier : line->midNodes_) {
        if (earlier != node.get()) midNodeGrid_.InsertPoint(earlier->Position(), 0, earlier->Index());
      }
    }
    if (count > kFewMidNodes) midNodeGrid_.InsertPoint(node->Position(), 0, node->index_);
  }
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

TklCTLConnect* TklCTLImporter::AddConnect(std::unique_ptr<TklCTLConnect> connect) {
  // Freed places close up when the connections are next counted, not at
  // every join: a merge frees one, and the build makes one at almost every
  // join. Their order is the same either way.
  connect->index_ = static_cast<int>(connects_.size());
  connects_.push_back(std::move(connect));
  return connects_.back().get();
}

void TklCTLImporter::FreeConnect(TklCTLConnect* connect) {
  if (!overfull_.empty()) std::erase(overfull_, connect);
  const int index = connect->index_;
  if (index < 0 || index >= static_cast<int>(connects_.size())) return;
  auto& slot = connects_[static_cast<std::size_t>(index)];
  if (slot.get() != connect) return;
  slot.reset();
  ++freedConnects_;
}

void TklCTLImporter::CompactConnects() const {
  if (freedConnects_ == 0) return;
  std::erase(connects_, nullptr);
  for (std::size_t i = 0; i < connects_.size(); ++i) connects_[i]->index_ = static_cast<int>(i);
  freedConnects_ = 0;
}

TklCTLMidNode* TklCTLImporter::FindMidNodeOf(const TklCTLLine* line, const TqmPointRec& point) const {
  // Its own few in order: the first at the point has the lowest place.
  if (line->MidNodeCount() <= kFewMidNodes) {
    for (TklCTLMidNode* node : line->midNodes_) {
      if (node->Position().SameAs(point)) return node;
    }
    return nullptr;
  }
  TklCTLMidNode* best = nullptr;
  midNodeGrid_.VisitPoint(point, kContactMargin, [&](std::int32_t id) {
    if (id < 0 || id >= static_cast<int>(nodes_.size())) return;
    auto* node = static_cast<TklCTLMidNode*>(nodes_[static_cast<std::size_t>(id)].get());
    if (node->Line() != line || !node->Position().SameAs(point)) return;
    if (!best || node->MidIndex() < best->MidIndex()) best = node;
  });
  return best;
}

// Callbacks ------------------------------------------------------------------------

bool TklCTLImporter::LineCreated(TklCTLLine* line) { return callbacks_.LineCreated && callbacks_.LineCreated(line); }

bool TklCTLImporter::NodeCreated(TklCTLNode* node) { return callbacks_.NodeCreated && callbacks_.NodeCreated(node); }

bool TklCTLImporter::LinkEndEnd(TklCTLEndNode* a, TklCTLEndNode* b) {
  return callbacks_.LinkEndEnd && callbacks_.LinkEndEnd(a, b);
}

bool TklCTLImporter::LinkEndMid(TklCTLEndNode* end, TklCTLMidNode* mid) {
  return callbacks_.LinkEndMid && callbacks_.LinkEndMid(end, mid);
}

bool TklCTLImporter::LinkMidMid(TklCTLMidNode* a, TklCTLMidNode* b) {
  return callbacks_.LinkMidMid && callbacks_.LinkMidMid(a, b);
}

TklCTLLine* TklCTLImporter::CreateLine(TklCTLLayer* layer, TklENTLineEntity* entity) {
  std::unique_ptr<TklCTLLine> line = callbacks_.LineFactory ? callbacks_.LineFactory(this, layer, entity)
                                                             : lineMaker_.Make(this, layer, entity);
  return line ? AddLine(std::move(line)) : nullptr;
}

std::unique_ptr<TklCTLEndNode> TklCTLImporter::NewEndNode(TklCTLLine* line, std::uint8_t endIndex) {
  return endNodeMaker_.Make(this, line, endIndex);
}

std::unique_ptr<TklENTLineEntity> TklCTLImporter::CreateLineEntity(const TqmLineRec& line, TklENTLayer* layer) {
  if (callbacks_.LineEntityFactory) return callbacks_.LineEntityFactory(line, layer);
  return std::make_unique<TklENTLineEntity>(line, layer);
}

// Access ---------------------------------------------------------------------------

int TklCTLImporter::LineCount() const { return static_cast<int>(lines_.size()); }

TklCTLLine* TklCTLImporter::Line(int index) const { return At(lines_, index); }

int TklCTLImporter::NodeCount() const { return static_cast<int>(nodes_.size()); }

TklCTLNode* TklCTLImporter::Node(int index) const { return At(nodes_, index); }

int TklCTLImporter::ConnectCount() const {
  CompactConnects();
  return static_cast<int>(connects_.size());
}

TklCTLConnect* TklCTLImporter::Connect(int index) const {
  CompactConnects();
  return At(connects_, index);
}

// Building -------------------------------------------------------------------------

void TklCTLImporter::BuildLayers() {
  // Lines point at their layers: the graph goes with them.
  Clear();
  ClearSelection();
  layersByEntLayer_.clear();
  layers_.clear();
  if (!dataSource_) return;
  for (int i = 0; i < dataSource_->LayerCount(); ++i) {
    AddLayer(std::make_unique<TklCTLLayer>(this, dataSource_->Layer(i)));
  }
}

bool TklCTLImporter::Run() {
  BuildLayers();
  if (callbacks_.SelectLayers) {
    if (!callbacks_.SelectLayers(this)) return false;
  } else {
    SelectAllLayers();
  }
  return Build();
}

bool TklCTLImporter::Rebuild() {
  Clear();
  return Build();
}

void TklCTLImporter::Clear() {
  if (dataSource_) dataSource_->ResetEntityLinks();
  FreeGraph();
  freedConnects_ = 0;
  overfull_.clear();
  report_.clear();
  crowded_ = false;
  midNodes_.clear();
  lineLevels_.clear();
  levelOfLine_.clear();
  placeInLevel_.clear();
  lineRecords_.clear();
  lineBoxes_.clear();
  midNodeGrid_.Clear();
}

void TklCTLImporter::LinesNear(const TqmPointRec& point, std::vector<int>& ids) const {
  ids.clear();
  for (const TklCTLSegmentGrid& level : lineLevels_) {
    level.VisitPoint(point, kContactMargin, [&](std::int32_t id) { ids.push_back(id); });
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void TklCTLImporter::LinesThrough(const TqmPointRec& point, std::vector<int>& ids) const {
  if (lineBoxes_.size() != lines_.size()) {
    LinesNear(point, ids);
    return;
  }
  // A node of a line, or a point the line holds, lies within the tolerance
  // of its box, give or take the rounding of either's coordinates; the
  // contact margin is ten times the tolerance.
  const TklCTLSegmentGrid::Box around = TklCTLSegmentGrid::Reached({point, point}, kContactMargin);
  std::vector<std::int32_t> found;
  for (const TklCTLSegmentGrid& level : lineLevels_) level.CollectNearPoint(point, kContactMargin, around, found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  ids.clear();
  for (std::int32_t id : found) {
    if (TklCTLSegmentGrid::Reached(lineBoxes_[static_cast<std::size_t>(id)], 0).Meets(around)) ids.push_back(id);
  }
}

bool TklCTLImporter::Build() {
  if (!dataSource_) return false;
  // The circles, in the entities' order, for after the lines are related.
  TklCTLTable<TklENTCircleEntity*> circles;
  circles.reserve(static_cast<std::size_t>(dataSource_->EntityCount()));
  {
    struct CloseAtEnd {
      TklCTLImporter* importer;
      ~CloseAtEnd() {
        importer->lineMaker_.Close();
        importer->endNodeMaker_.Close();
      }
    } closeAtEnd{this};
    const auto entities = static_cast<std::size_t>(dataSource_->EntityCount());
    // The lines and their end nodes of a large drawing lie together in the
    // importer's pool, else in the makers' blocks; so do the mid nodes,
    // connections and circles its relating makes (those of a small drawing
    // come from the heap).
    const bool pooled = TklCTLElementPool::kOpensForGraphs &&
                        entities * (sizeof(TklCTLLine) + 2 * sizeof(TklCTLEndNode)) >= TklCTLElementPool::kChunkSize / 2;
    std::optional<TklCTLElementPool::Scope> pool;
    if (pooled) {
      pool.emplace(&pool_);
    } else {
      lineMaker_.Open();
      endNodeMaker_.Open();
    }
    lines_.reserve(lines_.size() + entities);
    lineRecords_.reserve(lines_.size() + entities);
    lineBoxes_.reserve(lines_.size() + entities);
    // Two end nodes a line, and room for a mid node each where lines cross;
    // a connection or two a line where they join, none where they do not.
    // Room not filled is never touched.
    nodes_.reserve(nodes_.size() + 3 * entities);
    connects_.reserve(connects_.size() + 2 * entities);
    const SelectedLayers selected(*this);
    for (int i = 0; i < dataSource_->EntityCount(); ++i) {
      if (i + static_cast<int>(kReadAhead) < dataSource_->EntityCount()) {
        ReadAhead(dataSource_->Entity(i + static_cast<int>(kReadAhead)), sizeof(TklENTLineEntity));
      }
      TklENTEntity* item = dataSource_->Entity(i);
      if (TklENTCircleEntity* circle = item->AsCircle()) circles.push_back(circle);
      TklENTLineEntity* entity = item->AsLine();
      if (!entity) continue;
      if (TklCTLLayer* layer = selected.Of(entity->Layer())) CreateLine(layer, entity);
    }
    RelateLines();
    // A circle can only mark the lines that pass within reach of its centre.
    std::vector<int> near;
    for (TklENTCircleEntity* circle : circles) {
      TklCTLLayer* layer = selected.Of(circle->Layer());
      if (!layer) continue;
      LinesThrough(circle->Circle().Centre(), near);
      for (int id : near) Line(id)->AttachCircle(circle, layer);
    }
  }
  // The callbacks make what they make as they always do, not in the arena.
  return GenerateAll();
}

void TklCTLImporter::RecordLine(const TklCTLLine& line) {
  const TqmLineRec segment = line.GetLine();
  lineRecords_.push_back(segment);
  const TqmPointRec a = segment.StartPoint(), b = segment.EndPoint();
  constexpr double m = kContactMargin;
  lineBoxes_.push_back({TqmPointRec{}.Make(std::min(a.X, b.X) - m, std::min(a.Y, b.Y) - m, std::min(a.Z, b.Z) - m),
                        TqmPointRec{}.Make(std::max(a.X, b.X) + m, std::max(a.Y, b.Y) + m, std::max(a.Z, b.Z) + m)});
}

void TklCTLImporter::IndexLines() {
  if (lineRecords_.size() != lines_.size() || lineBoxes_.size() != lines_.size()) {
    lineRecords_.clear();
    lineBoxes_.clear();
    for (const auto& line : lines_) RecordLine(*line);
  }
  // The lines' lengths are read from their records; only the median's
  // search takes a copy of them. A large drawing's temporary tables are all
  // new memory, paid in page faults: they are as few as the work allows.
  double cell = 1;
  if (!lineRecords_.empty()) {
    TklCTLTable<double> sorted(lineRecords_.size());
    for (std::size_t i = 0; i < lineRecords_.size(); ++i) sorted[i] = lineRecords_[i].Length;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    cell = *middle;
  }
  cell = std::isfinite(cell) ? std::max(cell, 1e-6) : 1.0;
  // Level k has cells 16^k times the median length: a long line among
  // short ones covers a few coarse cells, and leaves the short ones their
  // fine cells. Only the levels some line sits in are kept. Each line's
  // level, then its place among the levels kept.
  levelOfLine_.assign(lines_.size(), 0);
  // The longest line of each level, as far up as some line reaches.
  std::vector<double> longest{kMostPieces * cell};
  std::vector<char> isUsed(1, 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    int& level = levelOfLine_[i];
    const double length = lineRecords_[i].Length;
    for (;; ++level) {
      if (static_cast<std::size_t>(level) == longest.size()) {
        longest.push_back(kMostPieces * std::ldexp(cell, kLevelShift * level));
        isUsed.push_back(0);
      }
      if (!(length > longest[static_cast<std::size_t>(level)])) break;
    }
    isUsed[static_cast<std::size_t>(level)] = 1;
  }
  std::vector<int> used;
  for (std::size_t level = 0; level < isUsed.size(); ++level) {
    if (isUsed[level]) used.push_back(static_cast<int>(level));
  }
  // Each level's lines, and the box that holds theirs.
  std::vector<std::size_t> count(used.size(), 0);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const TklCTLSegmentGrid::Box none{TqmPointRec{}.Make(kInfinity, kInfinity, kInfinity),
                                    TqmPointRec{}.Make(-kInfinity, -kInfinity, -kInfinity)};
  std::vector<TklCTLSegmentGrid::Box> bounds(used.size(), none);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    levelOfLine_[i] = static_cast<int>(std::lower_bound(used.begin(), used.end(), levelOfLine_[i]) - used.begin());
    const auto level = static_cast<std::size_t>(levelOfLine_[i]);
    ++count[level];
    TklCTLSegmentGrid::Box& all = bounds[level];
    const TklCTLSegmentGrid::Box& box = lineBoxes_[i];
    all = {TqmPointRec{}.Make(std::min(all.Low.X, box.Low.X), std::min(all.Low.Y, box.Low.Y),
                              std::min(all.Low.Z, box.Low.Z)),
           TqmPointRec{}.Make(std::max(all.High.X, box.High.X), std::max(all.High.Y, box.High.Y),
                              std::max(all.High.Z, box.High.Z))};
  }
  lineLevels_.clear();
  for (std::size_t level = 0; level < used.size(); ++level) {
    lineLevels_.emplace_back(std::ldexp(cell, kLevelShift * used[level]), bounds[level], count[level]);
  }
  placeInLevel_.resize(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A line's id is its place among the lines.
    placeInLevel_[i] = lineLevels_[static_cast<std::size_t>(levelOfLine_[i])].Add(
        lineRecords_[i], kContactMargin, static_cast<std::int32_t>(i), lineBoxes_[i]);
  }
  for (TklCTLSegmentGrid& level : lineLevels_) level.Freeze();
  // Mid nodes get a finer grid: many lines can cross one line inside a cell.
  midNodeGrid_ = TklCTLSpatialHash(std::max(cell / 1024, 1e-8));
  for (std::int32_t id : midNodes_) {
    const TklCTLNode* node = nodes_[static_cast<std::size_t>(id)].get();
    if (node->Line()->MidNodeCount() > kFewMidNodes) midNodeGrid_.InsertPoint(node->Position(), 0, id);
  }
}

void TklCTLImporter::RelateLines() {
  IndexLines();
  // Lines further apart than the margin never relate: only the lines that
  // share a grid cell and whose boxes meet are tried. A line finds the
  // lines of its own and coarser levels in their cells; a pair of two
  // levels is found once, by the finer line.
  //
  // The graph comes out as relating every ordered pair in the order of the
  // full pairing does (each line with the others in ascending order, line
  // by line), yet each unordered pair is examined once, at the turn of its
  // first line a. Relating (b, a) at b's turn repeats the same pure tests
  // of ends on ends and ends on lines, which failed, unless the lines are
  // connected by then (and two lines once connected stay so until one is
  // refused, which ends its relating); only b's own crossing test can
  // differ, as the connector is computed in the frame of its first line.
  // That test is made right after relating (a, b), and the rare pairs it
  // passes are related again at b's turn, before b's later pairs, where
  // the full pairing would relate them.
  //
  // Only pairs whose boxes meet are kept, tested where they are found: the
  // boxes never change, so the test is the same there as where the pair
  // is related, and the lists to sort stay as short as the pairs that can
  // meet. The grid's cells test their own boxes in floats, rounded
  // outward; the few they pass wrongly are dropped by the boxes
  // themselves. What the segments alone tell of each pair (whether they
  // pass clear, which ends meet, where they cross) is found for every pair
  // before the relating, over several cores; the relating, one pair after
  // another, only joins.
  const auto meet = [&](std::size_t a, std::int32_t b) {
    return lineBoxes_[a].Meets(lineBoxes_[static_cast<std::size_t>(b)]);
  };
  const auto sortedOnce = [](std::vector<std::int32_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  };
  std::vector<std::int32_t> found;
  // The pairs found before the relating, first line first: those of two
  // levels, found by the finer line's walk of the coarser levels, and
  // those of one level, found cell by cell while the cell's boxes are at
  // hand. The rest are found by the first line's walk of its cells in its
  // turn: in a cell of more lines than one connection may join, as a
  // refused place ends the relating of the lines through it; and between
  // two lines spread over many cells, which would be found in each.
  TklCTLTable<std::pair<std::int32_t, std::int32_t>> pairs;
  {
    // Room for every pair the cells can give, up to a few lines' worth a
    // line: a drawing of lines crowded into cells grows it beyond that.
    std::size_t most = 0;
    for (const TklCTLSegmentGrid& level : lineLevels_) most += level.MostPairsInCells(kMostJoinedNodes);
    constexpr std::size_t kRoomPerLine = 16;
    pairs.reserve(std::min(most + lines_.size(), kRoomPerLine * lines_.size()));
  }
  for (std::size_t a = 0; a < lines_.size(); ++a) {
    const auto level = static_cast<std::size_t>(levelOfLine_[a]);
    if (level + 1 >= lineLevels_.size()) continue;
    found.clear();
    const TqmLineRec& segment = lineRecords_[a];
    for (std::size_t coarser = level + 1; coarser < lineLevels_.size(); ++coarser) {
      lineLevels_[coarser].CollectMeeting(segment, kContactMargin, -1, lineBoxes_[a], found);
    }
    sortedOnce(found);
    const auto id = static_cast<std::int32_t>(a);
    for (std::int32_t b : found) {
      if (meet(a, b)) pairs.emplace_back(std::min(id, b), std::max(id, b));
    }
  }
  for (const TklCTLSegmentGrid& level : lineLevels_) {
    level.PairsInCells(static_cast<std::size_t>(kMostJoinedNodes),
                       [&](std::int32_t a, std::int32_t b) {
                         if (meet(static_cast<std::size_t>(a), b)) pairs.emplace_back(a, b);
                       },
                       [&](std::int32_t id) {
                         const auto line = static_cast<std::size_t>(id);
                         __builtin_prefetch(lineBoxes_.data() + line);
                       });
  }
  // The later line of each pair, grouped by the first (a counting sort):
  // each group's start moves on as it fills, to the next group's start,
  // and is moved back after.
  TklCTLTable<std::size_t> pairsFrom(lines_.size() + 1, 0);
  for (const auto& [a, b] : pairs) ++pairsFrom[static_cast<std::size_t>(a) + 1];
  for (std::size_t a = 1; a < pairsFrom.size(); ++a) pairsFrom[a] += pairsFrom[a - 1];
  TklCTLTable<std::int32_t> later(pairs.size());
  for (const auto& [a, b] : pairs) later[pairsFrom[static_cast<std::size_t>(a)]++] = b;
  for (std::size_t a = lines_.size(); a > 0; --a) pairsFrom[a] = pairsFrom[a - 1];
  pairsFrom[0] = 0;
  pairs = {};
  // The facts of each line's pairs, found side by side, a round of the
  // lines at a time: each slice of the round's lines sorts its lines'
  // groups where they lie, adds what their walks find, and keeps the pairs
  // that do not pass clear, with their facts, until it holds its share of
  // the facts the build may hold. The relating then reads them in the
  // lines' order, up to the first line whose facts were not found, where
  // the next round starts. A line refused by then relates no more, nor is
  // anything related to it: its facts are not found. So the facts held at
  // once stay within a bound set by the drawing's size, however many pairs
  // a crowd of lines through one place makes; such a place is refused in
  // the round that reaches it, and its lines cost nothing after.
  const std::size_t mostFacts = MostFactsHeld(lines_.size());
  const bool walks = std::any_of(lineLevels_.begin(), lineLevels_.end(), [](const TklCTLSegmentGrid& level) {
    return level.LeavesToTheWalk(static_cast<std::size_t>(kMostJoinedNodes));
  });
  // Lines are refused only where a place is reported: until then no line
  // is asked.
  bool anyRefused = false;
  const auto findFacts = [&](PairsOfSlice& out, std::size_t begin, std::size_t end, std::size_t share) {
    out.First = out.Found = begin;
    out.Last = end;
    out.Start.reserve(end - begin + 1);
    out.Pairs.reserve(std::min(pairsFrom[end] - pairsFrom[begin], share));
    // The last line of the slice whose walk took each line.
    TklCTLTable<std::int32_t> seenBy(walks ? lines_.size() : 0, -1);
    std::vector<std::int32_t> found, near;
    // Each line's pairs whole, the first line's whatever their count.
    for (std::size_t a = begin; a < end && (a == begin || out.Pairs.size() < share); ++a) {
      out.Start.push_back(static_cast<std::uint32_t>(out.Pairs.size()));
      out.Found = a + 1;
      if (anyRefused && lines_[a]->refused_) continue;
      // The line's group of pairs, sorted where it lies, each once (a pair
      // that shares cells came from each); what its walk found joins a copy.
      std::int32_t* first = later.data() + pairsFrom[a];
      std::int32_t* last = later.data() + pairsFrom[a + 1];
      std::sort(first, last);
      last = std::unique(first, last);
      found.clear();
      if (walks) {
        lineLevels_[static_cast<std::size_t>(levelOfLine_[a])].CollectLeftToTheWalk(
            placeInLevel_[a], static_cast<std::int32_t>(a), static_cast<std::size_t>(kMostJoinedNodes),
            lineBoxes_[a], seenBy, found);
      }
      if (!found.empty()) {
        near.clear();
        for (std::int32_t b : found) {
          if (meet(a, b)) near.push_back(b);
        }
        near.insert(near.end(), first, last);
        sortedOnce(near);
        first = near.data();
        last = near.data() + near.size();
      }
      // A pair whose unbounded lines pass well apart never joins: an end on
      // an end or on the other line, or a crossing, has a point within the
      // tolerance of both lines. Told from the lines side by side, it
      // spares the relating's reach into both lines and their nodes.
      for (const std::int32_t* at = first; at != last; ++at) {
        const auto b = static_cast<std::size_t>(*at);
        if (anyRefused && lines_[b]->refused_) continue;
        const TklCTLPairFacts facts = TklCTLPairFacts::Of(lineRecords_[a], lineRecords_[b], true);
        if (!facts.Clear) out.Pairs.push_back({*at, facts});
      }
    }
    out.Start.push_back(static_cast<std::uint32_t>(out.Pairs.size()));
  };
  const std::size_t mostMidNodes = MostMidNodesHeld(lines_.size());
  // Each relating, and the bounds it may have passed.
  const auto relate = [&](TklCTLLine* line, TklCTLLine* other, const TklCTLPairFacts* facts) {
    const std::size_t midNodesBefore = midNodes_.size();
    if (facts) {
      line->RelateKnowing(other, *facts);
    } else {
      line->Relate(other);
    }
    if (!overfull_.empty()) RefuseOverfull();
    if (line->midNodes_.size() > kMostMidNodes) RefuseOvercrossed(line);
    if (other->midNodes_.size() > kMostMidNodes) RefuseOvercrossed(other);
    if (midNodes_.size() > mostMidNodes && midNodes_.size() > midNodesBefore) RefuseCrowded(line);
  };
  std::vector<PairsOfSlice> bySlice;
  // (b, a) with a before b, to be related again at b's turn.
  std::set<std::pair<int, int>> again;
  TqmPointRec crossing;
  for (std::size_t next = 0; next < lines_.size();) {
    const std::size_t count = lines_.size() - next;
    const std::size_t slices = TklParallelSlices::SliceCount(count, kFewestLinesASlice);
    bySlice.clear();
    bySlice.resize(slices);
    const std::size_t share = std::max<std::size_t>(mostFacts / slices, 1);
    anyRefused = !report_.empty();
    TklParallelSlices::Run(count, slices, [&](std::size_t slice, std::size_t begin, std::size_t end) {
      findFacts(bySlice[slice], next + begin, next + end, share);
    });
    // The lines whose facts were found, from the first on: up to where the
    // first slice that stopped short stopped.
    std::size_t until = next;
    for (const PairsOfSlice& in : bySlice) {
      until = in.Found;
      if (in.Found != in.Last) break;
    }
    const auto pairsOf = [&](std::size_t a) {
      const PairsOfSlice& in = bySlice[TklParallelSlices::SliceOf(count, slices, a - next)];
      const std::size_t place = a - in.First;
      return std::pair(in.Pairs.data() + in.Start[place], in.Pairs.data() + in.Start[place + 1]);
    };
    for (std::size_t a = next; a < until; ++a) {
      // What relating a line's pairs reads of the later lines lies wherever
      // they were made: their places in the list, then the lines, each asked
      // for once the one before is at hand.
      if (const std::size_t ahead = a + kReadAhead; ahead < until) {
        __builtin_prefetch(&lines_[ahead]->refused_);
        if (const std::size_t further = ahead + kReadAhead; further < until) {
          if (const std::size_t furthest = further + kReadAhead; furthest < until) {
            for (auto [pair, end] = pairsOf(furthest); pair != end; ++pair) {
              __builtin_prefetch(&lines_[static_cast<std::size_t>(pair->Other)]);
            }
          }
          for (auto [pair, end] = pairsOf(further); pair != end; ++pair) {
            ReadAheadWhole(lines_[static_cast<std::size_t>(pair->Other)].get(), sizeof(TklCTLLine));
          }
        }
      }
      TklCTLLine* line = lines_[a].get();
      for (auto pair = again.begin(); pair != again.end() && pair->first == static_cast<int>(a);
           pair = again.erase(pair)) {
        TklCTLLine* other = lines_[static_cast<std::size_t>(pair->second)].get();
        if (line->refused_ || other->refused_) continue;
        relate(line, other, nullptr);
      }
      if (line->refused_) continue;
      for (auto [pair, end] = pairsOf(a); pair != end; ++pair) {
        const std::int32_t b = pair->Other;
        TklCTLLine* other = lines_[static_cast<std::size_t>(b)].get();
        if (other->refused_) continue;
        relate(line, other, &pair->Facts);
        if (line->refused_) break;
        if (!other->refused_ && !line->IsConnectedToLine(other) && other->CrossesAt(*line, crossing)) {
          again.emplace(b, static_cast<int>(a));
        }
      }
    }
    next = until;
  }
}

void TklCTLImporter::ConnectionOverfull(TklCTLConnect* connect) { overfull_.push_back(connect); }

void TklCTLImporter::RefuseOverfull() {
  while (!overfull_.empty()) {
    TklCTLConnect* connect = overfull_.back();
    overfull_.pop_back();
    const TqmPointRec place = connect->Node(0)->Position();
    report_.push_back({place, TklDXFTexts::TooManyLinesMeet(PlaceText(place))});
    // Its own lines, and every other line that reaches the place and would
    // join it later.
    std::vector<TklCTLLine*> refused;
    for (const auto& [line, count] : connect->lines_) refused.push_back(line);
    std::vector<int> near;
    LinesNear(place, near);
    for (int id : near) {
      TklCTLLine* line = lines_[static_cast<std::size_t>(id)].get();
      if (line->GetLine().NearestPointOnSegment(place).SameAs(place)) refused.push_back(line);
    }
    // The connection is freed once its last line leaves it.
    for (TklCTLLine* line : refused) RefuseLine(line);
  }
}

void TklCTLImporter::RefuseOvercrossed(TklCTLLine* line) {
  // Relating a pair makes mid nodes on its two lines alone: each line
  // passes the bound in a pair of its own, and relates no more after.
  if (line->refused_ || line->midNodes_.size() <= kMostMidNodes) return;
  ReportLine(*line, TklDXFTexts::TooManyLinesCross);
  RefuseLine(line);
}

void TklCTLImporter::ReportLine(const TklCTLLine& line,
                                std::string (*reason)(const std::string& from, const std::string& to)) {
  const TqmLineRec segment = line.GetLine();
  const TqmPointRec from = segment.StartPoint();
  report_.push_back({from, reason(PlaceText(from), PlaceText(segment.EndPoint()))});
}

void TklCTLImporter::RefuseCrowded(TklCTLLine* line) {
  if (line->refused_) return;
  if (!crowded_) {
    crowded_ = true;
    ReportLine(*line, TklDXFTexts::CrowdedDrawing);
  }
  RefuseLine(line);
}

void TklCTLImporter::RefuseLine(TklCTLLine* line) {
  if (line->refused_) return;
  line->refused_ = true;
  for (int i = 0; i < line->NodeCount(); ++i) {
    TklCTLNode* node = line->Node(i);
    if (node->connection_) node->connection_->Remove(node);
  }
}

bool TklCTLImporter::ForEachLine(const std::function<bool(TklCTLLine*)>& call) {
  return CallEachReadAhead(lines_, call);
}

bool TklCTLImporter::ForEachNode(const std::function<bool(TklCTLNode*)>& call) {
  return CallEachReadAhead(nodes_, call);
}

bool TklCTLImporter::ForEachConnect(const std::function<bool(TklCTLConnect*)>& call) {
  CompactConnects();
  bool any = false;
  for (std::size_t i = 0; i < connects_.size(); ++i) any = call(connects_[i].get()) || any;
  return any;
}

bool TklCTLImporter::GenerateAll() {
  // Plain calls: one through a std::function per element costs as much as
  // the call.
  const auto generate = [](auto* item) { return item->Generate(); };
  bool any = CallEachReadAhead(lines_, generate);
  any = CallEachReadAhead(nodes_, generate) || any;
  CompactConnects();
  // A connection's joins go to the callbacks with its nodes, which read
  // them and their lines: those of a crossing lie where the relating made
  // them, far from the connection. Each is asked for in stages, the
  // connection first, its first nodes once it is at hand, their lines
  // once they are.
  constexpr std::size_t kNodesAhead = 4;
  const std::size_t count = connects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (const std::size_t ahead = i + 3 * kReadAhead; ahead < count) {
      ReadAhead(connects_[ahead].get(), sizeof(TklCTLConnect));
    }
    if (const std::size_t ahead = i + 2 * kReadAhead; ahead < count) {
      const TklCTLSmallList<TklCTLNode*, 2>& nodes = connects_[ahead]->nodes_;
      for (std::size_t k = 0; k < nodes.size() && k < kNodesAhead; ++k) ReadAhead(nodes[k], sizeof(TklCTLEndNode));
    }
    if (const std::size_t ahead = i + kReadAhead; ahead < count) {
      const TklCTLSmallList<TklCTLNode*, 2>& nodes = connects_[ahead]->nodes_;
      for (std::size_t k = 0; k < nodes.size() && k < kNodesAhead; ++k) {
        if (const TklCTLLine* line = nodes[k]->line_) {
          __builtin_prefetch(line);
          __builtin_prefetch(&line->index_);
        }
      }
    }
    any = generate(connects_[i].get()) || any;
  }
  return any;
}

// Layers ---------------------------------------------------------------------------

int TklCTLImporter::LayerCount() const { return static_cast<int>(layers_.size()); }

TklCTLLayer* TklCTLImporter::AddLayer(std::unique_ptr<TklCTLLayer> layer) {
  if (layer->EntLayer()) layersByEntLayer_.try_emplace(layer->EntLayer(), layer.get());
  layers_.push_back(std::move(layer));
  return layers_.back().get();
}

TklCTLLayer* TklCTLImporter::Layer(int index) const { return At(layers_, index); }

TklCTLLayer* TklCTLImporter::FindLayer(const TklENTLayer* entLayer) const {
  const auto found = layersByEntLayer_.find(entLayer);
  return found == layersByEntLayer_.end() ? nullptr : found->second;
}

int TklCTLImporter::IndexOfLayer(const TklCTLLayer* layer) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].get() == layer) return static_cast<int>(i);
  }
  return -1;
}

void TklCTLImporter::ClearSelection() {
  selected_.clear();
  selectedSet_.clear();
}

int TklCTLImporter::SelectedCount() const { return static_cast<int>(selected_.size()); }

TklCTLLayer* TklCTLImporter::Selected(int index) const {
  if (index < 0 || index >= SelectedCount()) throw EklListIndexError(index);
  return selected_[static_cast<std::size_t>(index)];
}

void TklCTLImporter::SelectLayer(TklCTLLayer* layer) {
  if (layer && selectedSet_.insert(layer).second) selected_.push_back(layer);
}

bool TklCTLImporter::IsSelected(const TklCTLLayer* layer) const { return selectedSet_.contains(layer); }

TklCTLLayer* TklCTLImporter::FindSelected(const TklENTLayer* entLayer) const {
  TklCTLLayer* layer = FindLayer(entLayer);
  return layer && IsSelected(layer) ? layer : nullptr;
}

bool TklCTLImporter::IsDXFLayerSelected(const TklENTLayer* entLayer) const { return FindSelected(entLayer) != nullptr; }

void TklCTLImporter::SelectAllLayers() {
  ClearSelection();
  for (const auto& layer : layers_) SelectLayer(layer.get());
}

void TklCTLImporter::DrawEntities(TklCADStream& stream) {
  if (dataSource_) dataSource_->DrawEntities(stream);
}

bool TklCTLImporter::ImportFrom(TklENTDataSource* dataSource, TklCTLCallbacks callbacks) {
  auto importer = std::make_unique<TklCTLImporter>(dataSource, std::move(callbacks));
  return importer->Run();
}
