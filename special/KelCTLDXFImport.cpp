#include "special/KelCTLDXFImport.h"

#include "foundation/KelException.h"
#include "foundation/KelUnitModule.h"
#include "special/KelDXFImport.h"
#include "special/KelENTDataSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace {

// How far apart two elements may be and still meet: ten times the 1e-9 of
// the coordinate comparisons, so rounding never hides a contact.
constexpr double kContactMargin = 1e-8;
// A line sits in the first level of the grid where it makes at most this
// many pieces; each level's cells are this many times those of the last.
constexpr double kMostPieces = 64;
constexpr int kLevelShift = 4;  // a factor of 16 = 2^4, exact in a double

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) throw EklListIndexError(index);
  return items[static_cast<std::size_t>(index)].get();
}

}  // namespace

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
  connects_.clear();
  nodes_.clear();
  lines_.clear();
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
  return lines_.back().get();
}

TklCTLNode* TklCTLImporter::AddNode(std::unique_ptr<TklCTLNode> node) {
  node->index_ = static_cast<int>(nodes_.size());
  if (dynamic_cast<TklCTLMidNode*>(node.get())) midNodeGrid_.InsertPoint(node->Position(), 0, node->index_);
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

TklCTLConnect* TklCTLImporter::AddConnect(std::unique_ptr<TklCTLConnect> connect) {
  CompactConnects();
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
                                                             : std::make_unique<TklCTLLine>(this, layer, entity);
  return line ? AddLine(std::move(line)) : nullptr;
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
  connects_.clear();
  freedConnects_ = 0;
  overfull_.clear();
  report_.clear();
  nodes_.clear();
  lines_.clear();
  lineLevels_.clear();
  levelOfLine_.clear();
  midNodeGrid_.Clear();
}

void TklCTLImporter::LinesNear(const TqmPointRec& point, std::vector<int>& ids) const {
  ids.clear();
  for (const TklCTLSpatialHash& level : lineLevels_) {
    level.VisitPoint(point, kContactMargin, [&](std::int32_t id) { ids.push_back(id); });
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

bool TklCTLImporter::Build() {
  if (!dataSource_) return false;
  for (int i = 0; i < dataSource_->EntityCount(); ++i) {
    auto* entity = dynamic_cast<TklENTLineEntity*>(dataSource_->Entity(i));
    if (!entity) continue;
    if (TklCTLLayer* layer = FindSelected(entity->Layer())) CreateLine(layer, entity);
  }
  RelateLines();
  // A circle can only mark the lines that pass within reach of its centre.
  std::vector<int> near;
  for (int i = 0; i < dataSource_->EntityCount(); ++i) {
    auto* circle = dynamic_cast<TklENTCircleEntity*>(dataSource_->Entity(i));
    TklCTLLayer* layer = circle ? FindSelected(circle->Layer()) : nullptr;
    if (!layer) continue;
    LinesNear(circle->Circle().Centre(), near);
    for (int id : near) Line(id)->AttachCircle(circle, layer);
  }
  return GenerateAll();
}

void TklCTLImporter::IndexLines() {
  std::vector<double> lengths;
  lengths.reserve(lines_.size());
  for (const auto& line : lines_) lengths.push_back(line->GetLine().Length);
  double cell = 1;
  if (!lengths.empty()) {
    std::vector<double> sorted = lengths;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    cell = *middle;
  }
  cell = std::isfinite(cell) ? std::max(cell, 1e-6) : 1.0;
  // Level k has cells 16^k times the median length: a long line among
  // short ones covers a few coarse cells, and leaves the short ones their
  // fine cells. Only the levels some line sits in are kept.
  std::vector<int> levels(lines_.size(), 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    while (lengths[i] > kMostPieces * std::ldexp(cell, kLevelShift * levels[i])) ++levels[i];
  }
  std::vector<int> used = levels;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  lineLevels_.clear();
  for (int level : used) lineLevels_.emplace_back(std::ldexp(cell, kLevelShift * level));
  levelOfLine_.resize(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    levelOfLine_[i] = static_cast<int>(std::lower_bound(used.begin(), used.end(), levels[i]) - used.begin());
    lineLevels_[static_cast<std::size_t>(levelOfLine_[i])].InsertSegment(lines_[i]->GetLine(), kContactMargin,
                                                                          lines_[i]->index_);
  }
  // Mid nodes get a finer grid: many lines can cross one line inside a cell.
  midNodeGrid_ = TklCTLSpatialHash(std::max(cell / 1024, 1e-8));
  for (const auto& node : nodes_) {
    if (dynamic_cast<TklCTLMidNode*>(node.get())) midNodeGrid_.InsertPoint(node->Position(), 0, node->index_);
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
  struct Box {
    TqmPointRec Low, High;
    bool Meets(const Box& b) const {
      return !(High.X < b.Low.X || b.High.X < Low.X || High.Y < b.Low.Y || b.High.Y < Low.Y || High.Z < b.Low.Z ||
               b.High.Z < Low.Z);
    }
  };
  std::vector<Box> boxes;
  boxes.reserve(lines_.size());
  for (const auto& line : lines_) {
    const TqmPointRec a = line->GetLine().StartPoint(), b = line->GetLine().EndPoint();
    constexpr double m = kContactMargin;
    boxes.push_back({TqmPointRec{}.Make(std::min(a.X, b.X) - m, std::min(a.Y, b.Y) - m, std::min(a.Z, b.Z) - m),
                     TqmPointRec{}.Make(std::max(a.X, b.X) + m, std::max(a.Y, b.Y) + m, std::max(a.Z, b.Z) + m)});
  }
  std::vector<int> seenBy(lines_.size(), -1);
  const auto seen = [&](std::size_t a, std::int32_t id) {
    if (seenBy[static_cast<std::size_t>(id)] == static_cast<int>(a)) return true;
    seenBy[static_cast<std::size_t>(id)] = static_cast<int>(a);
    return false;
  };
  // Only pairs whose boxes meet are kept: the boxes never change, so the
  // test is the same here as where the pair is related, and the lists to
  // sort stay as short as the pairs that can meet.
  const auto meet = [&](std::size_t a, std::int32_t b) { return boxes[a].Meets(boxes[static_cast<std::size_t>(b)]); };
  // The pairs of two levels, first line first.
  std::vector<std::pair<int, int>> across;
  for (std::size_t a = 0; a < lines_.size(); ++a) {
    for (std::size_t level = static_cast<std::size_t>(levelOfLine_[a]) + 1; level < lineLevels_.size(); ++level) {
      lineLevels_[level].VisitSegment(lines_[a]->GetLine(), kContactMargin, [&](std::int32_t b) {
        if (seen(a, b) || !meet(a, b)) return;
        across.emplace_back(std::min(static_cast<int>(a), b), std::max(static_cast<int>(a), b));
      });
    }
  }
  std::sort(across.begin(), across.end());
  std::fill(seenBy.begin(), seenBy.end(), -1);
  // (b, a) with a before b, to be related again at b's turn.
  std::set<std::pair<int, int>> again;
  std::vector<int> near;
  TqmPointRec crossing;
  auto nextAcross = across.begin();
  for (std::size_t a = 0; a < lines_.size(); ++a) {
    TklCTLLine* line = lines_[a].get();
    near.clear();
    for (; nextAcross != across.end() && nextAcross->first == static_cast<int>(a); ++nextAcross) {
      near.push_back(nextAcross->second);
    }
    for (auto pair = again.begin(); pair != again.end() && pair->first == static_cast<int>(a);
         pair = again.erase(pair)) {
      TklCTLLine* other = lines_[static_cast<std::size_t>(pair->second)].get();
      if (line->refused_ || other->refused_) continue;
      line->Relate(other);
      if (!overfull_.empty()) RefuseOverfull();
    }
    if (line->refused_) continue;
    lineLevels_[static_cast<std::size_t>(levelOfLine_[a])].VisitSegmentAbove(
        line->GetLine(), kContactMargin, static_cast<std::int32_t>(a), [&](std::int32_t b) {
          if (!seen(a, b) && meet(a, b)) near.push_back(b);
        });
    std::sort(near.begin(), near.end());
    for (int b : near) {
      TklCTLLine* other = lines_[static_cast<std::size_t>(b)].get();
      if (other->refused_) continue;
      line->Relate(other);
      if (!overfull_.empty()) RefuseOverfull();
      if (line->refused_) break;
      if (!other->refused_ && !line->IsConnectedToLine(other) && other->CrossesAt(*line, crossing)) {
        again.emplace(b, static_cast<int>(a));
      }
    }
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

void TklCTLImporter::RefuseLine(TklCTLLine* line) {
  if (line->refused_) return;
  line->refused_ = true;
  for (int i = 0; i < line->NodeCount(); ++i) {
    TklCTLNode* node = line->Node(i);
    if (node->connection_) node->connection_->Remove(node);
  }
}

bool TklCTLImporter::ForEachLine(const std::function<bool(TklCTLLine*)>& call) {
  bool any = false;
  for (const auto& line : lines_) any = call(line.get()) || any;
  return any;
}

bool TklCTLImporter::ForEachNode(const std::function<bool(TklCTLNode*)>& call) {
  bool any = false;
  for (const auto& node : nodes_) any = call(node.get()) || any;
  return any;
}

bool TklCTLImporter::ForEachConnect(const std::function<bool(TklCTLConnect*)>& call) {
  CompactConnects();
  bool any = false;
  for (std::size_t i = 0; i < connects_.size(); ++i) any = call(connects_[i].get()) || any;
  return any;
}

bool TklCTLImporter::GenerateAll() {
  bool any = ForEachLine([](TklCTLLine* line) { return line->Generate(); });
  any = ForEachNode([](TklCTLNode* node) { return node->Generate(); }) || any;
  any = ForEachConnect([](TklCTLConnect* connect) { return connect->Generate(); }) || any;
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
