#include "drawing/KelHiddenLines.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelHLRCrossings.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelSurfaceModelLines.h"
#include "foundation/KelAlignedMapping.h"
#include "foundation/KelFrameInverse.h"
#include "foundation/KelLineHolder.h"
#include "foundation/KelMath.h"
#include "foundation/KelUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// The vertices of a face of a large scene lie far apart in memory: fetched
// a face ahead of their reading.
void FetchVertices(const TklFacePolygon& face) {
  for (int k = 0; k < face.VertexCount(); ++k) {
    const char* vertex = reinterpret_cast<const char*>(face.Vertex(k));
    __builtin_prefetch(vertex);
    __builtin_prefetch(vertex + 64);
  }
}

// The end of the line at which P lies, where that settles DistanceAlong
// against the tolerance: -1 at the start (the distance within 1e-9 of 0), 1
// at the end (within 1e-9 of the length, which is above it), 0 when not
// sure. Within 1e-10 of the start, the law of cosines of DistanceAlong
// finds the foot within the tolerance of the start and gives 0; within
// 1e-10 of the end, it gives the length within that and some units in the
// last place of coordinates and lengths up to 1e4.
int SureEndAt(const TqmLineRec& line, const TqmPointRec& p) {
  const TqmPointRec& s = line.Point;
  const TqmVectorRec& d = line.Direction;
  const double size = std::max({std::abs(s.X), std::abs(s.Y), std::abs(s.Z), line.Length});
  if (!(size <= 1e4 && line.Length >= 1e-6 && std::abs(d.X * d.X + d.Y * d.Y + d.Z * d.Z - 1) <= 1e-12) ||
      s.W != 1 || p.W != 1) {
    return 0;
  }
  auto near = [&](const TqmPointRec& q) {
    return std::abs(p.X - q.X) <= 5e-11 && std::abs(p.Y - q.Y) <= 5e-11 && std::abs(p.Z - q.Z) <= 5e-11;
  };
  if (near(s)) return -1;
  if (near(line.EndPoint())) return 1;
  return 0;
}

// Whether the line lies on one side of the XY plane of the frame whose
// inverse took its start to Start and its direction to Along by more than
// the split by a face's plane rounds or tolerates: it then goes whole to
// that side (In front: the side of the frame's Z axis), as that split sends
// it. The split takes the line as going down through the plane only where
// its direction's local Z is below -1e-9, so a direction nearer parallel is
// left to it, but for one exactly parallel, which the split keeps whole by
// its start; so is every line that comes within a hundred millionth of its
// size of the plane.
bool ClearOfFramePlane(const TqmLineRec& value, const TqmPointRec& start, const TqmVectorRec& along, bool& inFront) {
  if (value.Point.W != 1) return false;
  if (!(along.Z == 0 || std::abs(along.Z) >= 2 * FineTolerance)) return false;
  const double unit = std::sqrt(along.X * along.X + along.Y * along.Y + along.Z * along.Z);
  const double end = start.Z + along.Z / unit * value.Length;
  const double size = std::abs(value.Point.X) + std::abs(value.Point.Y) + std::abs(value.Point.Z) +
                      std::abs(start.X) + std::abs(start.Y) + std::abs(start.Z) + std::abs(value.Length);
  const double margin = 1e-8 * (size + 1);
  if (start.Z > margin && end > margin) {
    inFront = true;
    return true;
  }
  if (start.Z < -margin && end < -margin) {
    inFront = false;
    return true;
  }
  return false;
}

std::unique_ptr<TklObjectFilter>& HideFilterGlobal() {
  static std::unique_ptr<TklObjectFilter> filter;
  return filter;
}

}  // namespace

// ---- TklHideEntities

TklObjectFilter* TklHideEntities::HideEntityFilter() { return HideFilterGlobal().get(); }

void TklHideEntities::CreateFilter() {
  HideFilterGlobal() = std::make_unique<TklClassObjectFilter>("Hide Entity", TklClassRef::Of<TklHideEntities>());
}

void TklHideEntities::FreeFilter() { HideFilterGlobal().reset(); }

// ---- TklColorWrapperEntity

bool TklColorWrapperEntity::UsesOwnColor(TklCADStream& stream) const {
  const auto* packetStream = dynamic_cast<const TklDrawPacketCADStream*>(&stream.InnerStream());
  return !(packetStream && packetStream->Packet() && packetStream->Packet()->DrawState() == 3);
}

template <class DrawCall>
void TklColorWrapperEntity::DrawInColor(TklCADStream& stream, DrawCall&& draw) {
  if (!UsesOwnColor(stream)) {
    draw();
    return;
  }
  const TklColor remembered = stream.PenColor();
  stream.SetPenColor(color_);
  try {
    draw();
  } catch (...) {
    stream.SetPenColor(remembered);
    throw;
  }
  stream.SetPenColor(remembered);
}

void TklColorWrapperEntity::Draw(TklCADStream& stream) {
  DrawInColor(stream, [&] { TklWrapperEntity::Draw(stream); });
}

void TklColorWrapperEntity::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  DrawInColor(stream, [&] { TklWrapperEntity::DrawFiltered(stream, filter); });
}

void TklColorWrapperEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklColorWrapperEntity>(source);
  TklWrapperEntity::Assign(source);
  color_ = other.color_;
  kept_ = other.kept_;
  flag_ = other.flag_;
}

// ---- TklHLRDrawOptions

void TklHLRDrawOptions::SetMode(std::uint8_t mode) {
  mode_ = mode;
  SignalModeChanged(nullptr);
}

void TklHLRDrawOptions::SetMode1Option(std::uint8_t value) {
  mode1Option_ = value;
  SignalOptionChanged(nullptr);
}

void TklHLRDrawOptions::SetMode2Option(std::uint8_t value) {
  mode2Option_ = value;
  SignalOptionChanged(nullptr);
}

void TklHLRDrawOptions::SwitchOff(bool toggle) {
  if (!toggle) SetMode(0);
  else if (togglePermitted_) SetMode(1);
}

void TklHLRDrawOptions::SwitchMode1(bool toggle) {
  if (!toggle) SetMode(1);
  else if (togglePermitted_) SetMode(2);
}

void TklHLRDrawOptions::SwitchMode2(bool toggle) {
  if (!toggle) SetMode(2);
  else if (togglePermitted_) SetMode(1);
}

bool TklHLRDrawOptions::OptionSet() const {
  if (mode_ == 1) return mode1Option_ != 0;
  if (mode_ == 2) return mode2Option_ != 0;
  return true;
}

void TklHLRDrawOptions::SetOption(bool flag) {
  if (flag && !togglePermitted_) return;
  if (mode_ == 1) SetMode1Option(flag ? 1 : 0);
  else if (mode_ == 2) SetMode2Option(flag ? 1 : 0);
}

bool TklHLRDrawOptions::OptionNotFull() const {
  if (mode_ == 1) return mode1Option_ != 1;
  if (mode_ == 2) return mode2Option_ != 2;
  return true;
}

void TklHLRDrawOptions::SetOptionInverse(bool flag) {
  if (mode_ == 1) {
    if (!flag || togglePermitted_) SetMode1Option(flag ? 0 : 1);
  } else if (mode_ == 2) {
    SetMode2Option(flag ? 1 : 2);
  }
}

void TklHLRDrawOptions::SetMode2OptionFlag(bool flag) {
  if (mode_ != 2) return;
  if (!flag) SetMode2Option(1);
  else if (togglePermitted_) SetMode2Option(0);
}

void TklHLRDrawOptions::SignalModeChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklHLRDrawOptions, SignalModeChanged)));
}

void TklHLRDrawOptions::SignalOptionChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklHLRDrawOptions, SignalOptionChanged)));
}

// ---- TklHiddenLineRemover

// A face taking part, projected along the view direction once for all lines.
struct TklHiddenLineRemover::FaceView {
  // The remover's one projected polygon, holding this face's outline.
  TklFilletPolygon* Projected = nullptr;
  TklHLRViewBounds Bounds;
  // The face's own plane frame in world coordinates, and its inverse.
  TqmMatrixRec FacePlaneFrame;
  TqmMatrixRec FacePlaneToLocal;
  // The projected face read once for the intervals of every line.
  // The remover's one reader of faces, holding this face.
  const TklHLRFaceCrossings* Crossings = nullptr;
};

struct TklHiddenLineRemover::KeptLists {
  std::vector<TqmLine*> Visible, Hidden, Pending, Created;
  std::vector<Numbered> Indexed;
  std::vector<int> PendingParent, DroppedIndexed, Unused, Near, SeenInPass;
  std::vector<char> OwnedPiece, PendingOwned, FaceClosed;
  std::vector<TqmPointRec> FacePoints;
  std::vector<std::size_t> FaceFirstPoint;
  TklHLRCellGrid Grid;
  std::size_t Bytes = 0;
};

namespace {

// A pass faults in every page of its lists that it fills, and the system
// hands each fresh page over zeroed, at some microseconds a page: a view
// that runs its passes again after every change of its display would pay
// that on every pass. The lists of a pass up to this size are kept for the
// next (some 60,000 faces of boxes); a larger pass fills huge pages anew.
constexpr std::size_t kKeptListBytes = std::size_t{64} << 20;

// Never destroyed: a remover may end after every other static has gone.
std::mutex& KeptListsMutex() {
  static std::mutex& mutex = *new std::mutex;
  return mutex;
}

}  // namespace

std::unique_ptr<TklHiddenLineRemover::KeptLists>& TklHiddenLineRemover::KeptListsSlot() {
  static auto& slot = *new std::unique_ptr<KeptLists>;
  return slot;
}

TklHiddenLineRemover::TklHiddenLineRemover(TklFacesSource* faces, const TkxThread* thread,
                                           const TqmVectorRec& viewDirection, TklLinesSource* lines)
    : faces_(faces), lines_(lines), view_(viewDirection), thread_(thread) {
  toView_ = ViewFrame().Inverse();
  // Passes on other threads at the same time make lists of their own.
  std::unique_ptr<KeptLists> kept;
  {
    const std::lock_guard lock(KeptListsMutex());
    kept = std::move(KeptListsSlot());
  }
  if (kept) SwapLists(*kept);
}

TklHiddenLineRemover::~TklHiddenLineRemover() {
  FreeOwned();
  const std::size_t bytes = ListBytes();
  if (bytes == 0 || bytes > kKeptListBytes) return;
  auto kept = std::make_unique<KeptLists>();
  SwapLists(*kept);
  kept->Bytes = bytes;
  // Empty, with their room.
  for (auto* lists : {&kept->Visible, &kept->Hidden, &kept->Pending, &kept->Created}) lists->clear();
  kept->Indexed.clear();
  for (auto* lists : {&kept->PendingParent, &kept->DroppedIndexed, &kept->Unused, &kept->Near, &kept->SeenInPass})
    lists->clear();
  for (auto* lists : {&kept->OwnedPiece, &kept->PendingOwned, &kept->FaceClosed}) lists->clear();
  kept->FacePoints.clear();
  kept->FaceFirstPoint.clear();
  kept->Grid.Reset(1);
  const std::lock_guard lock(KeptListsMutex());
  // Of two passes ending together, the larger lists are kept.
  std::unique_ptr<KeptLists>& slot = KeptListsSlot();
  if (!slot || slot->Bytes < kept->Bytes) slot = std::move(kept);
}

void TklHiddenLineRemover::SwapLists(KeptLists& kept) {
  visible_.swap(kept.Visible);
  hidden_.swap(kept.Hidden);
  pending_.swap(kept.Pending);
  created_.swap(kept.Created);
  numbered_.swap(kept.Indexed);
  pendingParent_.swap(kept.PendingParent);
  droppedIndexed_.swap(kept.DroppedIndexed);
  unused_.swap(kept.Unused);
  near_.swap(kept.Near);
  seenInPass_.swap(kept.SeenInPass);
  pendingOwned_.swap(kept.PendingOwned);
  ownedPiece_.swap(kept.OwnedPiece);
  faceClosed_.swap(kept.FaceClosed);
  facePoints_.swap(kept.FacePoints);
  faceFirstPoint_.swap(kept.FaceFirstPoint);
  std::swap(grid_, kept.Grid);
}

std::size_t TklHiddenLineRemover::ListBytes() const {
  std::size_t bytes = grid_.RoomBytes();
  for (const auto* lists : {&visible_, &hidden_, &pending_, &created_})
    bytes += lists->capacity() * sizeof(TqmLine*);
  for (const auto* lists : {&pendingParent_, &droppedIndexed_, &unused_, &near_, &seenInPass_})
    bytes += lists->capacity() * sizeof(int);
  for (const auto* lists : {&ownedPiece_, &pendingOwned_, &faceClosed_}) bytes += lists->capacity();
  bytes += facePoints_.capacity() * sizeof(TqmPointRec) + faceFirstPoint_.capacity() * sizeof(std::size_t);
  return bytes + numbered_.capacity() * sizeof(Numbered);
}

void TklHiddenLineRemover::FreeOwned() {
  for (TqmLine* line : created_) delete line;
  created_.clear();
  for (std::size_t k = 0; k < ownedPiece_.size(); ++k)
    if (ownedPiece_[k]) delete numbered_[k].Line;
  ownedPiece_.clear();
  numbered_.clear();
  passStart_ = 0;
}

int TklHiddenLineRemover::FaceCount() const { return faces_ ? faces_->FaceCount() : 0; }

TklFacePolygon* TklHiddenLineRemover::Face(int index) const { return faces_->Face(index); }

TqmMatrixRec TklHiddenLineRemover::ViewFrame() const { return TqmMatrixRec().MakeFrameNormalTo(OriginPoint, view_); }

bool TklHiddenLineRemover::IsTerminated() const { return thread_ && thread_->IsThreadTerminated(); }

bool TklHiddenLineRemover::TakesPart(const TklFacePolygon& face) const {
  return TklFacePolygonEntity::PointsBehind(face, view_.Negated());
}

// A convex face's plane frame has its Z axis along its normal, to some
// hundred millionths: one turned away from the viewer by a millionth of the
// view direction's length and more surely takes no part (TakesPart), and
// its frame is not made.
bool TklHiddenLineRemover::TurnsSurelyAway(const TqmVectorRec& normal) const {
  const double view = std::sqrt(view_.X * view_.X + view_.Y * view_.Y + view_.Z * view_.Z);
  if (!(view >= 1e-2 && view <= 1e10)) return false;
  return view_.X * normal.X + view_.Y * normal.Y + view_.Z * normal.Z <= -1e-6 * view;
}

void TklHiddenLineRemover::ResetLists() {
  // Before the numbered lists go: the pieces owned by number are found there.
  FreeOwned();
  visible_.clear();
  hidden_.clear();
  pending_.clear();
  pendingParent_.clear();
  carriedPending_.clear();
  droppedIndexed_.clear();
  numbered_.clear();
  grid_.Reset(1);
  seenInPass_.clear();
  unused_.clear();
  if (!lines_) return;
  for (int i = 0; i < lines_->LineCount(); ++i) visible_.push_back(lines_->Line(i));
}

TklHLRViewBounds TklHiddenLineRemover::ProjectedBounds(const TqmLineRec& value) const {
  TklHLRViewBounds bounds;
  bounds.Add(toView_.TransformPoint(value.StartPoint()));
  bounds.Add(toView_.TransformPoint(value.EndPoint()));
  return bounds;
}

// Lines are found by the cells of a grid over the view plane that their
// projections cover, so a face meets only the lines near its projection.
void TklHiddenLineRemover::NumberLine(TqmLine* line, bool owned, const EdgeFaces* parent,
                                      const TklHLRViewBounds& bounds) {
  const int id = static_cast<int>(numbered_.size());
  numbered_.push_back({bounds, EdgeFacesOf(line, parent), line});
  ownedPiece_.push_back(owned ? 1 : 0);
  seenInPass_.push_back(-1);
  grid_.Add(bounds, id);
}

TklHiddenLineRemover::EdgeFaces TklHiddenLineRemover::EdgeFacesOf(TqmLine* line, const EdgeFaces* parent) {
  if (!ClassOf(*line).IsEdge) return {};
  // A piece of an edge holds the edge's face and start vertex: the partner
  // face, behind a vertex seldom in the cache, is the edge's.
  if (parent) return *parent;
  const auto* edge = static_cast<const TqmSurfaceModelLine*>(line);
  return {edge->Face(), edge->StartVertex() ? edge->StartVertex()->PartnerFace() : nullptr};
}

void TklHiddenLineRemover::Run() {
  ResetLists();
  // The cell size: the mean extent of the faces' projections.
  double extent = 0;
  int counted = 0;
  // The faces listed once: each pass below reads them in order, and each
  // face is fetched some faces ahead of its vertices, which are fetched
  // ahead of their reading.
  const int faceCount = FaceCount();
  std::vector<const TklFacePolygon*>& faces = faceList_;
  faces.clear();
  faces.reserve(static_cast<std::size_t>(faceCount));
  for (int f = 0; f < faceCount; ++f) faces.push_back(Face(f));
  auto faceAt = [&](int f) -> const TklFacePolygon& { return *faces[static_cast<std::size_t>(f)]; };
  auto fetchFace = [&](int f) {
    if (f < faceCount) __builtin_prefetch(faces[static_cast<std::size_t>(f)]);
  };
  // The faces' points are read here once, into one array that the pass
  // below reads in order, so it never goes back to the vertices.
  facePoints_.clear();
  faceFirstPoint_.clear();
  faceClosed_.clear();
  // Faces of four corners are the most common.
  TklReserveInHugePages(facePoints_, 4 * static_cast<std::size_t>(faceCount));
  faceFirstPoint_.reserve(static_cast<std::size_t>(faceCount) + 1);
  faceClosed_.reserve(static_cast<std::size_t>(faceCount));
  for (int f = 0; f < faceCount; ++f) {
    const TklFacePolygon& face = faceAt(f);
    fetchFace(f + 6);
    if (f + 2 < faceCount) FetchVertices(faceAt(f + 2));
    faceFirstPoint_.push_back(facePoints_.size());
    faceClosed_.push_back(face.IsClosed() ? 1 : 0);
    TklHLRViewBounds b;
    for (int k = 0; k < face.VertexCount(); ++k) {
      facePoints_.push_back(face.VertexPoint(k));
      b.Add(toView_.TransformPoint(facePoints_.back()));
    }
    if (face.VertexCount() == 0) continue;
    extent += std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
    ++counted;
  }
  faceFirstPoint_.push_back(facePoints_.size());
  grid_.Reset(counted > 0 && extent > 0 ? extent / counted : 1);
  // The lists per number grow with every piece made: boxes side by side
  // hide parts of their neighbours, and their pieces come to about one and
  // a half times the lines again. Room for three times the lines spares
  // their regrowth, and room not used is never touched; the grid's cells
  // are counted over the lines and get room for their pieces as well.
  const std::size_t lineCount = visible_.size();
  const std::size_t room = 3 * lineCount;
  TklReserveInHugePages(numbered_, room);
  TklReserveInHugePages(seenInPass_, room);
  TklReserveInHugePages(ownedPiece_, room);
  TklReserveInHugePages(visible_, room);
  TklReserveInHugePages(hidden_, lineCount);
  TklReserveInHugePages(created_, lineCount);
  // The lines of a large scene, their start vertices and those vertices'
  // partners lie far apart in memory: each is fetched some lines ahead of
  // its reading, a step of the chain at a time.
  auto fetch = [](const void* object) {
    __builtin_prefetch(object);
    __builtin_prefetch(static_cast<const char*>(object) + 64);
  };
  auto edgeAhead = [&](std::size_t k) -> const TklFacePolygonVertex* {
    if (k >= lineCount) return nullptr;
    const auto* line = visible_[k];
    if (typeid(*line) != typeid(TqmSurfaceModelLine)) return nullptr;
    return static_cast<const TqmSurfaceModelLine*>(line)->StartVertex();
  };
  // The lines' bounds first, over which the grid is planned; the lines are
  // numbered after.
  for (std::size_t k = 0; k < lineCount; ++k) {
    if (k + 8 < lineCount) fetch(visible_[k + 8]);
    numbered_.push_back({ProjectedBounds(visible_[k]->GetValue()), {}, visible_[k]});
  }
  if (lineCount > 0) grid_.Plan(&numbered_.front().Bounds, lineCount, sizeof(Numbered), 2.5);
  // Each line takes the number of its entry, as NumberLine gives it.
  for (std::size_t k = 0; k < lineCount; ++k) {
    if (k + 12 < lineCount) fetch(visible_[k + 12]);
    if (const TklFacePolygonVertex* vertex = edgeAhead(k + 6)) fetch(vertex);
    if (const TklFacePolygonVertex* vertex = edgeAhead(k + 3); vertex && vertex->Partner()) fetch(vertex->Partner());
    Numbered& entry = numbered_[k];
    entry.Edge = EdgeFacesOf(entry.Line, nullptr);
    ownedPiece_.push_back(0);
    seenInPass_.push_back(-1);
    grid_.Add(entry.Bounds, static_cast<int>(k));
  }
  for (int f = 0; f < faceCount && !IsTerminated(); ++f) {
    const TklFacePolygon& face = faceAt(f);
    const auto first = faceFirstPoint_[static_cast<std::size_t>(f)];
    const TqmPointRec* points = facePoints_.data() + first;
    const int n = static_cast<int>(faceFirstPoint_[static_cast<std::size_t>(f) + 1] - first);
    TqmVectorRec normal;
    const bool convex = TklFilletPolygon::SurelyConvexPoints(points, n, normal);
    if (convex && TurnsSurelyAway(normal)) {
      EndFacePass();
      continue;
    }
    // The plane frame made once: whether the face takes part (TakesPart)
    // and the split by its plane both read it.
    const TqmMatrixRec planeFrame =
        convex ? TklFilletPolygon::FirstCornerFrameOfPoints(points, n) : face.PlaneFrame();
    // Read through transforms alone.
    const TqmMatrixRec planeToLocal = FrameInverseForTransforms(planeFrame);
    if (TklFacePolygonEntity::PointsBehindFrame(planeToLocal, view_.Negated())) {
      FaceView view;
      view.FacePlaneFrame = planeFrame;
      view.FacePlaneToLocal = planeToLocal;
      view.Projected = &ProjectFace(points, n, faceClosed_[static_cast<std::size_t>(f)] != 0);
      for (int k = 0; k < view.Projected->VertexCount(); ++k) view.Bounds.Add(view.Projected->VertexPoint(k));
      const TqmMatrixRec projectedFrame = view.Projected->PlaneFrame();
      if (crossings_) crossings_->Read(*view.Projected, projectedFrame);
      else crossings_ = std::make_unique<TklHLRFaceCrossings>(*view.Projected, projectedFrame);
      view.Crossings = crossings_.get();
      std::vector<int>& near = near_;
      near.clear();
      grid_.ForNumbers(view.Bounds, [&](int id) {
        const auto k = static_cast<std::size_t>(id);
        // Met in this pass already, or dropped (met in every pass).
        if (seenInPass_[k] >= f) return;
        seenInPass_[k] = f;
        // A line whose projection misses the face's projection keeps as it
        // is: whatever the plane split makes of it would be joined again.
        const Numbered& line = numbered_[k];
        if (!line.Bounds.Meets(view.Bounds)) return;
        // A face does not hide its own edges.
        if (line.Edge.Own == &face || line.Edge.Partner == &face) return;
        near.push_back(id);
        // The line is read when the face splits it: the lines of a large
        // scene lie far apart in memory, so it is fetched from now on.
        const char* object = reinterpret_cast<const char*>(line.Line);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
      }, [&](int id) {
        // The records of the lines a face meets lie anywhere in their list.
        __builtin_prefetch(&numbered_[static_cast<std::size_t>(id)]);
      });
      for (const int id : near) {
        if (IsTerminated()) break;
        ProcessLine(id, view);
        // The pieces the line left pending are its own, the ones before
        // another line's.
        if (pendingParent_.size() != pending_.size()) pendingParent_.resize(pending_.size(), id);
      }
    }
    EndFacePass();
  }
  // visible_ holds the indexed lines in the order of their numbers.
  std::vector<TqmLine*> kept;
  kept.reserve(visible_.size());
  for (std::size_t k = 0; k < visible_.size(); ++k) {
    if (seenInPass_[k] != kDropped) kept.push_back(visible_[k]);
  }
  visible_ = std::move(kept);
}

// The face's outline along the view direction, as a clone of the face
// transformed and flattened has it. The outline, its plane frame and the
// point test read only the points and whether the outline is closed, so one
// polygon serves every face, its vertices kept from face to face, in place
// of a clone made and freed for each.
TklFilletPolygon& TklHiddenLineRemover::ProjectFace(const TqmPointRec* points, int n, bool closed) {
  if (!projected_) projected_ = std::make_unique<TklFilletPolygon>();
  TklFilletPolygon& projected = *projected_;
  while (projected.VertexCount() > n) projected.FreeVertexAt(projected.VertexCount() - 1);
  for (int k = 0; k < n; ++k) {
    TqmPointRec point = toView_.TransformPoint(points[k]);
    point.Z = 0;
    if (k < projected.VertexCount()) projected.Vertex(k)->SetPoint(point);
    else projected.AddRadiusVertex(point, 0);
  }
  projected.SetClosed(closed);
  return projected;
}

// Every piece a face pass leaves is numbered here: its bounds, faces and
// cells inline.
[[gnu::flatten]] void TklHiddenLineRemover::EndFacePass() {
  for (const int id : droppedIndexed_) seenInPass_[static_cast<std::size_t>(id)] = kDropped;
  droppedIndexed_.clear();
  for (const int id : unused_) {
    const auto k = static_cast<std::size_t>(id);
    delete numbered_[k].Line;
    numbered_[k].Line = nullptr;
    ownedPiece_[k] = 0;
  }
  unused_.clear();
  // The pass's pieces still pending were made in the order they are
  // pending, among the hidden ones: those are numbered below and owned by
  // number from now on; the others stay in created_.
  // A line carried on as its own piece was made in no pass: it is
  // skipped here, and keeps the ownership it had.
  pendingOwned_.assign(pending_.size(), 0);
  for (const CarriedPiece& carried : carriedPending_) pendingOwned_[carried.Pending] = carried.Owned ? 3 : 2;
  carriedPending_.clear();
  std::size_t next = 0;
  std::size_t kept = passStart_;
  for (std::size_t c = passStart_; c < created_.size(); ++c) {
    while (next < pending_.size() && (pending_[next] == nullptr || pendingOwned_[next] >= 2)) ++next;
    if (next < pending_.size() && created_[c] == pending_[next]) {
      pendingOwned_[next++] = 1;
      continue;
    }
    created_[kept++] = created_[c];
  }
  created_.resize(kept);
  passStart_ = kept;
  for (std::size_t p = 0; p < pending_.size(); ++p) {
    TqmLine* line = pending_[p];
    if (!line) continue;
    visible_.push_back(line);
    // A piece is of the same face and edge as the line it was cut from.
    const auto from = static_cast<std::size_t>(pendingParent_[p]);
    const EdgeFaces parent = numbered_[from].Edge;
    // A carried line's value, and so its bounds, are its own.
    const TklHLRViewBounds bounds =
        pendingOwned_[p] >= 2 ? numbered_[from].Bounds : ProjectedBounds(line->GetValue());
    NumberLine(line, pendingOwned_[p] == 1 || pendingOwned_[p] == 3, parent.Own ? &parent : nullptr, bounds);
  }
  pending_.clear();
  pendingParent_.clear();
}

// Every line a face meets: its split by the plane inline as well.
[[gnu::flatten]] void TklHiddenLineRemover::ProcessLine(int id, const FaceView& view) {
  const auto k = static_cast<std::size_t>(id);
  TqmLine* line = numbered_[k].Line;
  TqmLine* front = nullptr;
  TqmLine* back = nullptr;
  // Read once: the split, the hiding and the pieces cut from the line or
  // its back all take the value as its holder gives it.
  const TqmLineRec value = line->GetValue();
  TqmLineRec backValue;
  // A split leaves the line's two pieces last in the pending list.
  const std::size_t pieces = pending_.size();
  SplitByFacePlane(line, value, view, front, back, backValue);
  const bool split = front && back;
  bool backDropped = false;
  carried_ = false;
  mayCarry_ = back == line && ClassOf(*line).Carriable;
  const bool handled = back && HideBehindFace(view, back, backValue, backDropped);
  if (split && !handled) {
    // Nothing was made after the two pieces.
    pending_.resize(pieces);
    FreeCreated(front);
    FreeCreated(back);
    return;
  }
  // The line is dropped for its pieces, or when hidden or cut itself; a
  // piece dropped is left out when the pass ends.
  if (split && backDropped) pending_[pieces + (pending_[pieces] == back ? 0 : 1)] = nullptr;
  if (split || backDropped) {
    droppedIndexed_.push_back(id);
    // A line still visible was in no other list: hidden whole it is the
    // last hidden line, else nothing refers to it once the pass ends.
    const bool hiddenWhole = !split && !hidden_.empty() && hidden_.back() == line;
    if (carried_) {
      // The line goes on as its own visible piece, last pending: it takes
      // its ownership to the number it gets when the pass ends.
      carriedPending_.push_back({pending_.size() - 1, ownedPiece_[k] != 0});
      ownedPiece_[k] = 0;
    } else if (ownedPiece_[k] && !hiddenWhole) {
      unused_.push_back(id);
    }
  }
}

void TklHiddenLineRemover::SplitByFacePlane(TqmLine* line, const TqmLineRec& value, const FaceView& view,
                                            TqmLine*& front, TqmLine*& back, TqmLineRec& backValue) {
  front = back = nullptr;
  backValue = value;
  // The line's start and direction in the plane frame, taken once for the
  // clearance test, the plane crossing and the direction's side: each
  // step reads them as it would transform them itself.
  const TqmMatrixRec& toLocal = view.FacePlaneToLocal;
  const TqmPointRec start = toLocal.TransformPoint(value.Point);
  const TqmVectorRec along = toLocal.TransformVector(value.Direction);
  // Most lines near a face lie wholly before or behind its plane.
  bool inFront = false;
  if (ClearOfFramePlane(value, start, along, inFront)) {
    (inFront ? front : back) = line;
    return;
  }
  // TqmLineRec::IntersectFramePlane with the line already in the frame: its
  // heights at the ends as the transformed line gives them, and the
  // crossing where an end lies on the plane (the ends of a face's edges lie
  // on the planes of the faces beside it); a crossing inside is left to it.
  const TqmMatrixRec& planeFrame = view.FacePlaneFrame;
  const TqmVectorRec span = along.Normalized().WithLength(value.Length);
  const double z0 = start.Z;
  const double z1 = start.Z + span.Z;
  if (SameFloat(z1, z0)) {
    // Parallel to the plane, or of length 0: on the side of its start.
    if (start.Z < -1e-9) back = line;
    else front = line;
    return;
  }
  TqmPointRec crossing;
  if (SameFloat(z0, 0)) {
    crossing = planeFrame.TransformPoint(TqmPointRec{}.Make(start.X, start.Y, z0));
  } else if (SameFloat(z1, 0)) {
    crossing = planeFrame.TransformPoint(TqmPointRec{}.Make(start.X + span.X, start.Y + span.Y, z1));
  } else {
    value.IntersectFramePlane(planeFrame, toLocal, crossing);
  }
  // Most lines that meet a face's plane meet it at an end.
  const int end = SureEndAt(value, crossing);
  const double t = end != 0 ? 0 : value.DistanceAlong(crossing);
  const bool down = TklUtility::IsLess(along.Z, 0);
  TqmLine* first = nullptr;
  TqmLine* second = nullptr;
  if (end < 0 || (end == 0 && t <= 1e-9)) {
    second = line;
  } else if (end > 0 || t >= value.Length - 1e-9) {
    first = line;
  } else {
    const TqmLineRec firstValue = TqmLineRec().MakeFromDirection(value.Point, value.Direction, t);
    const TqmLineRec secondValue = TqmLineRec().MakeFromDirection(crossing, value.Direction, value.Length - t);
    first = MakePiece(line, firstValue);
    second = MakePiece(line, secondValue);
    pending_.push_back(first);
    pending_.push_back(second);
    // A piece's holder gives back the value it was made with.
    backValue = down ? secondValue : firstValue;
  }
  front = down ? first : second;
  back = down ? second : first;
}

// Every line behind a face: its projection's steps inline.
[[gnu::flatten]] bool TklHiddenLineRemover::HideBehindFace(const FaceView& view, TqmLine* part,
                                                           const TqmLineRec& partValue, bool& dropped) {
  const TqmLineRec value = partValue.Transformed(toView_);
  TqmPointRec s = value.StartPoint();
  TqmPointRec e = value.EndPoint();
  s.Z = 0;
  e.Z = 0;
  if (s.SameAs(e)) {
    int index = -1;
    if (view.Projected->ClassifyPoint(IdentityMatrix, s, index) != kPointInside) return false;
    dropped = true;
    hidden_.push_back(part);
    return true;
  }
  TklHLRViewBounds bounds;
  bounds.Add(s);
  bounds.Add(e);
  if (!bounds.Meets(view.Bounds)) return false;
  const TqmLineRec projected = TqmLineRec().MakeFromPoints(s, e);
  view.Crossings->SegmentIntervals(projected, intervals_);
  if (intervals_.empty()) return false;
  dropped = SplitByIntervals(intervals_, part, partValue);
  return true;
}

bool TklHiddenLineRemover::SplitByIntervals(const std::vector<TklHLRInterval>& intervals, TqmLine* part,
                                            const TqmLineRec& partValue) {
  // The pieces' values first, in the order they are made.
  std::vector<Cut>& cuts = cuts_;
  cuts.clear();
  const std::size_t n = intervals.size();
  auto cut = [&](double from, double to, bool hidden) {
    TqmLineRec value;
    if (PieceBetween(partValue, from, to, value)) cuts.push_back({value, hidden});
  };
  for (const TklHLRInterval& inside : intervals) cut(inside.From, inside.To, true);
  cut(0, intervals[0].From, false);
  cut(intervals[n - 1].To, 1, false);
  for (std::size_t k = 0; k + 1 < n; ++k) cut(intervals[k].To, intervals[k + 1].From, false);
  // Most cuts where a face's corner meets the line at its end, or where
  // the line runs outside the face, give back one piece, the line's own
  // value to the bit: the line goes on as that piece (the pass's order and
  // values are the same), without a copy made and the line freed.
  if (mayCarry_ && cuts.size() == 1 && SameBits(cuts[0].Value, partValue)) {
    if (cuts[0].Hidden) {
      hidden_.push_back(part);
    } else {
      pending_.push_back(part);
      carried_ = true;
    }
    return true;
  }
  for (const Cut& piece : cuts) (piece.Hidden ? hidden_ : pending_).push_back(MakePiece(part, piece.Value));
  return !cuts.empty();
}

TqmLine* TklHiddenLineRemover::MakePiece(const TqmLine* line, const TqmLineRec& value) {
  TqmLine* piece = line->CreateHolder(value).release();
  created_.push_back(piece);
  return piece;
}

// A million cuts a large pass: the segment's steps inline, wherever the
// compiler's budget for this file would leave them.
[[gnu::flatten]] bool TklHiddenLineRemover::PieceBetween(const TqmLineRec& value, double from, double to,
                                                         TqmLineRec& piece) {
  from = std::max(from, 0.0);
  to = std::min(to, 1.0);
  if (from >= 1 - 1e-9 || to <= 1e-9 || SameFloat(from, to) || from > to) return false;
  piece = TqmLineRec().MakeFromPoints(value.PointAtFraction(from), value.PointAtFraction(to));
  return true;
}

bool TklHiddenLineRemover::IsCarriable(const TqmLine& line) {
  // A piece holds its edge's face, edge and start vertex and its value:
  // an edge or a piece of one carries all a new piece would.
  const std::type_info& type = typeid(line);
  return type == typeid(TqmSurfaceModelSubLine) || type == typeid(TqmSurfaceModelLine);
}

bool TklHiddenLineRemover::SameBits(const TqmLineRec& a, const TqmLineRec& b) {
  // Nine doubles side by side, no padding between them.
  static_assert(sizeof(TqmLineRec) == 9 * sizeof(double));
  return std::memcmp(&a, &b, sizeof(TqmLineRec)) == 0;
}

const TklHiddenLineRemover::LineClass& TklHiddenLineRemover::ClassOf(const TqmLine& line) {
  const std::type_info* type = &typeid(line);
  for (const LineClass& known : classes_) {
    if (known.Type == type) return known;
  }
  LineClass& made = classes_[nextClass_];
  nextClass_ = 1 - nextClass_;
  made = {type, dynamic_cast<const TqmSurfaceModelLine*>(&line) != nullptr, IsCarriable(line)};
  return made;
}

void TklHiddenLineRemover::FreeCreated(TqmLine* line) {
  if (!line) return;
  // The pieces freed are the last ones made: looked for from the end.
  const auto found = std::find(created_.rbegin(), created_.rend(), line);
  if (found == created_.rend()) return;
  created_.erase(std::next(found).base());
  delete line;
}

void TklHiddenLineRemover::TakeLines(TklContainedLinesSource& visibleTarget, TklContainedLinesSource& hiddenTarget) {
  // The pieces owned by number go back to the created list, which the
  // hand-over reads.
  for (std::size_t k = 0; k < ownedPiece_.size(); ++k) {
    if (!ownedPiece_[k]) continue;
    created_.push_back(numbered_[k].Line);
    ownedPiece_[k] = 0;
  }
  // Input lines handed over leave their source in one pass.
  std::unordered_set<TqmLine*> taken;
  std::unordered_set<TqmLine*> made(created_.begin(), created_.end());
  auto take = [&](const std::vector<TqmLine*>& lines, TklContainedLinesSource& target) {
    for (TqmLine* line : lines) {
      if (made.erase(line) == 0) taken.insert(line);
    }
    for (TqmLine* line : lines) target.AddLine(std::unique_ptr<TqmLine>(line));
  };
  auto* input = dynamic_cast<TklContainedLinesSource*>(lines_);
  std::vector<TqmLine*> kept;
  if (input) {
    for (int i = 0; i < input->LineCount(); ++i) kept.push_back(input->Line(i));
  }
  take(visible_, visibleTarget);
  take(hidden_, hiddenTarget);
  // The pieces handed over belong to the targets now.
  std::erase_if(created_, [&](TqmLine* piece) { return !made.contains(piece); });
  if (input) {
    input->ClearLines();
    for (TqmLine* line : kept) {
      if (!taken.contains(line)) input->AddLine(std::unique_ptr<TqmLine>(line));
    }
  } else if (lines_) {
    for (TqmLine* line : taken) lines_->RemoveLine(line);
  }
  visible_.clear();
  hidden_.clear();
}

void TklHiddenLineRemover::BuildOutputEntities(TklOwnedEntity<TklEntities>& visibleGroup,
                                               TklOwnedEntity<TklEntities>& hiddenGroup) const {
  TklOwnedEntity<TklEntities> hiddenLines = TklEntities::Create();
  for (TqmLine* line : hidden_) hiddenLines->Add(new TklLineEntity(line->GetValue()));
  hiddenGroup = TklEntities::Create();
  hiddenGroup->Add(new TklColorWrapperEntity(hiddenLines.release(), ColorYellow, false, false));
  visibleGroup = TklEntities::Create();
  for (TqmLine* line : visible_) visibleGroup->Add(new TklLineEntity(line->GetValue()));
}

// ---- TkxHLRThread

TkxHLRThread::TkxHLRThread(TklHLRThreadManager* manager, TklEntities* hideGroup, const TqmVectorRec& viewDirection,
                           int priority, TklHLRPassSeam* seam)
    : TkxThread(manager, priority),
      accepted_(TklEntities::Create()),
      rejected_(TklEntities::Create()),
      view_(viewDirection),
      seam_(seam) {
  // Gathered here, on the main thread: the worker only reads faces.
  if (hideGroup) hideGroup->CollectFiltered(TklFacePolygonEntity::FaceEntityFilter(), *accepted_, rejected_.get());
  std::vector<TklFacePolygon*> read;
  for (int i = 0; i < accepted_->Count(); ++i) {
    auto* entity = dynamic_cast<TklFacePolygonEntity*>(accepted_->Items(i));
    if (entity && entity->Face()) read.push_back(entity->Face());
  }
  // Watched by the manager before the collections below watch them: a face
  // that goes stops this pass before the collections let go of it.
  if (manager) manager->WatchFaces(read);
  faces_ = std::make_unique<TklFaces>();
  for (TklFacePolygon* face : read) faces_->AddFace(face);
  // Made here too: they watch the faces and their model, which belong to
  // this thread.
  facesSource_ = std::make_unique<TklContainedFacesSource>(*faces_, true);
  visibleLines_ = std::make_unique<TklSurfaceModelLinesSource>(*faces_);
}

TkxHLRThread::~TkxHLRThread() {
  WaitFor();
  // The collections only refer to their entities.
  accepted_->Clear();
  rejected_->Clear();
}

void TkxHLRThread::Stop() {
  if (seam_ != nullptr) seam_->Stopped();
  TkxThread::Stop();
}

void TkxHLRThread::Run() {
  if (seam_ != nullptr) seam_->Reached();
  if (faces_->Count() == 0 || IsThreadTerminated()) return;
  std::unique_ptr<TklContainedLinesSource> input = std::move(visibleLines_);
  TklHiddenLineRemover remover(facesSource_.get(), this, view_, input.get());
  remover.Run();
  if (IsThreadTerminated()) {
    visibleLines_ = std::move(input);
    return;
  }
  remover.BuildOutputEntities(visibleGroup_, hiddenGroup_);
  auto visible = std::make_unique<TklContainedLinesSource>();
  hiddenLines_ = std::make_unique<TklContainedLinesSource>();
  remover.TakeLines(*visible, *hiddenLines_);
  // The input source goes on the main thread with the thread.
  inputLines_ = std::move(input);
  visibleLines_ = std::move(visible);
}

bool TkxHLRThread::TakeResults(TklOwnedEntity<TklEntities>& visibleGroup, TklOwnedEntity<TklEntities>& hiddenGroup,
                               std::unique_ptr<TklContainedLinesSource>& hiddenLines,
                               std::unique_ptr<TklContainedLinesSource>& visibleLines,
                               std::unique_ptr<TklFaces>& faces, TklOwnedEntity<TklEntities>& otherEntities) {
  if (!visibleGroup_) return false;
  visibleGroup = std::move(visibleGroup_);
  hiddenGroup = std::move(hiddenGroup_);
  hiddenLines = std::move(hiddenLines_);
  visibleLines = std::move(visibleLines_);
  faces = std::move(faces_);
  otherEntities = TklEntities::Create();
  for (int i = 0; i < rejected_->Count(); ++i) otherEntities->Add(rejected_->Items(i));
  return true;
}

// ---- TklHLRThreadManager

TklHLRThreadManager::TklHLRThreadManager(ViewDirectionHolder viewDirection, TklHLRDrawOptions* options)
    : viewDirection_(std::move(viewDirection)), options_(options), replacement_(TklEntities::Create()) {}

TklHLRThreadManager::~TklHLRThreadManager() {
  EndJobs();
  SetHideGroup(nullptr);
  replacement_->Clear();
}

void TklHLRThreadManager::WatchFaces(const std::vector<TklFacePolygon*>& faces) {
  for (TklFacePolygon* face : faces) {
    if (watched_.insert(face).second) face->AddDestroyObserver(this);
    TklSurfaceModel* model = face->SurfaceModel();
    if (model != nullptr && watched_.insert(model).second) model->AddDestroyObserver(this);
  }
}

void TklHLRThreadManager::UnwatchFaces() {
  for (TklEventObject* watched : std::exchange(watched_, {})) watched->RemoveDestroyObserver(this);
}

void TklHLRThreadManager::ObjectDestroyed(TklEventObject* object) {
  if (object != nullptr && watched_.erase(object) > 0) {
    // A face or a model of the group goes, still whole: the passes that
    // read it stop and are waited for first; the results refer to it.
    EndJobs();
    ClearResults();
    TklThreadManager::ObjectDestroyed(object);
    return;
  }
  if (object != nullptr && object == hideGroup_) {
    // The group is still whole: its passes read its faces, so they stop and
    // are waited for before anything of it goes; the results refer to it.
    EndJobs();
    ClearResults();
    hideGroup_ = nullptr;
  }
  TklThreadManager::ObjectDestroyed(object);
}

void TklHLRThreadManager::ClearResults() {
  replacement_->Clear();
  visibleGroup_.reset();
  hiddenGroup_.reset();
  if (otherEntities_) otherEntities_->Clear();  // refers to the hide group's entities
  otherEntities_.reset();
  faces_.reset();
  visibleLines_.reset();
  hiddenLines_.reset();
  combinedVisible_.reset();
  combinedHidden_.reset();
}

void TklHLRThreadManager::SetCombinedResults(TklOwnedEntity<TklEntities> visible, TklOwnedEntity<TklEntities> hidden) {
  replacement_->Clear();
  combinedVisible_ = std::move(visible);
  combinedHidden_ = std::move(hidden);
}

void TklHLRThreadManager::SetHideGroup(TklEntities* group) {
  UnwatchFaces();
  if (hideGroup_) hideGroup_->RemoveDestroyObserver(this);
  hideGroup_ = group;
  if (hideGroup_) hideGroup_->AddDestroyObserver(this);
  ClearResults();
}

std::unique_ptr<TkxThread> TklHLRThreadManager::CreateThread() {
  const TqmVectorRec view = viewDirection_ ? viewDirection_() : TqmVectorRec().Make(0, 0, 1);
  return std::make_unique<TkxHLRThread>(this, hideGroup_, view, Priority(), seam_);
}

void TklHLRThreadManager::Completed(TkxThread* thread) {
  auto* pass = dynamic_cast<TkxHLRThread*>(thread);
  if (!pass) return;
  TklOwnedEntity<TklEntities> visible, hidden, other;
  std::unique_ptr<TklContainedLinesSource> hiddenLines, visibleLines;
  std::unique_ptr<TklFaces> faces;
  if (!pass->TakeResults(visible, hidden, hiddenLines, visibleLines, faces, other)) return;
  ClearResults();
  visibleGroup_ = std::move(visible);
  hiddenGroup_ = std::move(hidden);
  otherEntities_ = std::move(other);
  faces_ = std::move(faces);
  visibleLines_ = std::move(visibleLines);
  hiddenLines_ = std::move(hiddenLines);
  TklThreadManager::Completed(thread);
}

TklEntity* TklHLRThreadManager::ReplacementEntities() {
  replacement_->Clear();
  const std::uint8_t mode = options_ ? options_->Mode() : 1;
  std::vector<TklEntities*> wanted;
  if (mode == 1 || !options_) {
    wanted.push_back(visibleGroup_.get());
    if (options_ && options_->Mode1Option() == 1) wanted.push_back(hiddenGroup_.get());
  } else {
    wanted.push_back(combinedVisible_.get());
    if (options_->Mode2Option() == 1) wanted.push_back(combinedHidden_.get());
    if (options_->Mode2Option() == 2) {
      wanted.push_back(hiddenGroup_.get());
      wanted.push_back(combinedHidden_.get());
    }
  }
  for (TklEntities* group : wanted) {
    if (!group) return hideGroup_;
  }
  for (TklEntities* group : wanted) replacement_->Add(group);
  return replacement_.get();
}

// ---- TklHLRCombinedThreadManager

namespace {

// A combined pass: copies of one group's visible lines against all faces.
class TkxHLRCombinedThread : public TkxThread {
 public:
  TkxHLRCombinedThread(TklThreadManager* manager, const std::vector<TklHLRThreadManager*>& groupManagers,
                       const TklContainedLinesSource* lines, const TqmVectorRec& view, int priority)
      : TkxThread(manager, priority), faces_(std::make_unique<TklFaces>()), view_(view) {
    for (const TklHLRThreadManager* group : groupManagers) {
      if (const TklFaces* faces = group ? group->Faces() : nullptr) faces_->AddAll(*faces);
    }
    // Made here: collections watch their faces, which belong to this thread.
    facesSource_ = std::make_unique<TklContainedFacesSource>(*faces_, true);
    if (!lines) return;
    lines_ = std::make_unique<TklContainedLinesSource>();
    for (int i = 0; i < lines->LineCount(); ++i) {
      const TqmLine* line = lines->Line(i);
      lines_->AddLine(line->CreateHolder(line->GetValue()));
    }
  }
  ~TkxHLRCombinedThread() override { WaitFor(); }

  bool TakeOutputEntities(TklOwnedEntity<TklEntities>& visible, TklOwnedEntity<TklEntities>& hidden) {
    if (!visible_) return false;
    visible = std::move(visible_);
    hidden = std::move(hidden_);
    return true;
  }

 protected:
  void Run() override {
    if (!lines_ || faces_->Count() == 0 || IsThreadTerminated()) return;
    TklHiddenLineRemover remover(facesSource_.get(), this, view_, lines_.get());
    remover.Run();
    if (IsThreadTerminated()) return;
    TklOwnedEntity<TklEntities> visible, hidden;
    remover.BuildOutputEntities(visible, hidden);
    hidden_ = std::move(hidden);
    visible_ = std::move(visible);
  }

 private:
  std::unique_ptr<TklFaces> faces_;
  std::unique_ptr<TklContainedFacesSource> facesSource_;
  std::unique_ptr<TklContainedLinesSource> lines_;
  TqmVectorRec view_;
  TklOwnedEntity<TklEntities> visible_;
  TklOwnedEntity<TklEntities> hidden_;
};

}  // namespace

TklHLRCombinedThreadManager::TklHLRCombinedThreadManager(std::vector<TklHLRThreadManager*> groupManagers,
                                                         TklHLRThreadManager* hideManager,
                                                         TqmVectorRec viewDirection)
    : groupManagers_(std::move(groupManagers)), hideManager_(hideManager), view_(viewDirection) {
  for (TklHLRThreadManager* manager : groupManagers_) {
    manager->AddDestroyObserver(this);
    if (TklEntities* group = manager->HideGroup()) {
      group->AddDestroyObserver(this);
      groups_.push_back(group);
    }
  }
}

TklHLRCombinedThreadManager::~TklHLRCombinedThreadManager() {
  EndJobs();
  for (TklEventObject* watched : watched_) watched->RemoveDestroyObserver(this);
  for (TklHLRThreadManager* manager : groupManagers_) {
    if (manager) manager->RemoveDestroyObserver(this);
  }
  for (TklEntities* group : groups_) {
    if (group) group->RemoveDestroyObserver(this);
  }
}

void TklHLRCombinedThreadManager::ObjectDestroyed(TklEventObject* object) {
  if (object != nullptr && watched_.erase(object) > 0) {
    // A face or a model a pass reads goes, still whole.
    EndJobs();
    TklThreadManager::ObjectDestroyed(object);
    return;
  }
  if (const auto found = std::find(groups_.begin(), groups_.end(), object); object && found != groups_.end()) {
    // A pass reads the faces of every group: it stops and is waited for
    // before that group goes.
    EndJobs();
    *found = nullptr;
    TklThreadManager::ObjectDestroyed(object);
    return;
  }
  if (object == hideManager_) hideManager_ = nullptr;
  std::replace(groupManagers_.begin(), groupManagers_.end(), static_cast<TklHLRThreadManager*>(object),
               static_cast<TklHLRThreadManager*>(nullptr));
  TklThreadManager::ObjectDestroyed(object);
}

std::unique_ptr<TkxThread> TklHLRCombinedThreadManager::CreateThread() {
  // Watched before the pass's collection of them is made.
  for (const TklHLRThreadManager* manager : groupManagers_) {
    const TklFaces* faces = manager ? manager->Faces() : nullptr;
    for (int i = 0; faces != nullptr && i < faces->Count(); ++i) {
      TklFacePolygon* face = faces->Face(i);
      if (watched_.insert(face).second) face->AddDestroyObserver(this);
      TklSurfaceModel* model = face->SurfaceModel();
      if (model != nullptr && watched_.insert(model).second) model->AddDestroyObserver(this);
    }
  }
  return std::make_unique<TkxHLRCombinedThread>(this, groupManagers_,
                                                hideManager_ ? hideManager_->VisibleLines() : nullptr, view_,
                                                Priority());
}

void TklHLRCombinedThreadManager::Completed(TkxThread* thread) {
  auto* pass = static_cast<TkxHLRCombinedThread*>(thread);
  TklOwnedEntity<TklEntities> visible, hidden;
  if (hideManager_ && pass->TakeOutputEntities(visible, hidden)) {
    hideManager_->SetCombinedResults(std::move(visible), std::move(hidden));
  }
  TklThreadManager::Completed(thread);
}

// ---- TklSequentialHLRThreadManager

TklSequentialHLRThreadManager::TklSequentialHLRThreadManager(TklHLRThreadManager::ViewDirectionHolder viewDirection,
                                                             TklHLRDrawOptions* options)
    : viewDirection_(std::move(viewDirection)), options_(options) {
  if (!options_) return;
  const TklHandler handler(this, TKL_OPERATION(TklSequentialHLRThreadManager, OptionsChanged));
  options_->ConnectKind0(this, TklSignalKey(options_, TKL_OPERATION(TklHLRDrawOptions, SignalModeChanged)), handler);
  options_->ConnectKind0(this, TklSignalKey(options_, TKL_OPERATION(TklHLRDrawOptions, SignalOptionChanged)),
                         handler);
  options_->AddDestroyObserver(this);
}

TklSequentialHLRThreadManager::~TklSequentialHLRThreadManager() {
  Stop();
  if (options_) options_->DisconnectTarget(this);
  if (displayed_) displayed_->RemoveDestroyObserver(this);
}

void TklSequentialHLRThreadManager::ObjectDestroyed(TklEventObject* object) {
  if (object == displayed_) displayed_ = nullptr;
  if (object == options_) options_ = nullptr;
  TklSequentialThreadManager::ObjectDestroyed(object);
}

void TklSequentialHLRThreadManager::SetDisplayedEntities(TklEntity* entity) {
  if (displayed_) displayed_->RemoveDestroyObserver(this);
  displayed_ = entity;
  if (displayed_) displayed_->AddDestroyObserver(this);
  changed_ = true;
  Rebuild();
}

void TklSequentialHLRThreadManager::Rebuild() {
  Stop();
  CreateManagers();
}

void TklSequentialHLRThreadManager::CreateManagers() {
  // Managers of groups still displayed are reused with their results.
  indexed_ = false;
  std::vector<std::unique_ptr<TklThreadManager>> cached = TakeManagers();
  std::unordered_map<const TklEntities*, std::size_t> byGroup;
  for (std::size_t i = 0; i < cached.size(); ++i) {
    if (auto* manager = dynamic_cast<TklHLRThreadManager*>(cached[i].get()); manager && manager->HideGroup())
      byGroup.emplace(manager->HideGroup(), i);
  }
  changed_ = false;
  if (!displayed_) {
    for (auto& manager : cached) {
      if (manager) AddManager(std::move(manager));
    }
    return;
  }
  TklOwnedEntity<TklEntities> groups = TklEntities::Create();
  displayed_->CollectFilteredOnce(TklHideEntities::HideEntityFilter(), *groups);
  for (int i = 0; i < groups->Count(); ++i) {
    auto* group = dynamic_cast<TklEntities*>(groups->Items(i));
    if (!group) continue;
    const auto found = byGroup.find(group);
    if (found != byGroup.end() && cached[found->second]) {
      AddManager(std::move(cached[found->second]));
      continue;
    }
    auto manager = std::make_unique<TklHLRThreadManager>(viewDirection_, options_);
    manager->SetHideGroup(group);
    AddManager(std::move(manager));
    changed_ = true;
  }
  groups->Clear();
  if (!CombinedEnabled()) return;
  std::vector<TklHLRThreadManager*> groupManagers;
  for (int i = 0; i < ManagerCount(); ++i) groupManagers.push_back(HLRManager(i));
  const TqmVectorRec view = viewDirection_ ? viewDirection_() : TqmVectorRec().Make(0, 0, 1);
  for (TklHLRThreadManager* manager : groupManagers) {
    AddManager(std::make_unique<TklHLRCombinedThreadManager>(groupManagers, manager, view));
  }
}

TklHLRThreadManager* TklSequentialHLRThreadManager::HLRManager(int index) const {
  return dynamic_cast<TklHLRThreadManager*>(Manager(index));
}

TklThreadManager* TklSequentialHLRThreadManager::AddManager(std::unique_ptr<TklThreadManager> manager) {
  indexed_ = false;
  return TklSequentialThreadManager::AddManager(std::move(manager));
}

void TklSequentialHLRThreadManager::FreeManagers() {
  indexed_ = false;
  TklSequentialThreadManager::FreeManagers();
}

TklEntity* TklSequentialHLRThreadManager::ReplacementFor(TklEntity* entity) {
  if (!entity || !TklHideEntities::HideEntityFilter()->Accepts(entity)) return entity;
  // A manager may have lost its group since the index was made (the group
  // was freed, and another may have its address now): it is checked.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!indexed_) {
      byGroup_.clear();
      for (int i = 0; i < ManagerCount(); ++i) {
        TklHLRThreadManager* manager = HLRManager(i);
        if (manager && manager->HideGroup()) byGroup_.emplace(manager->HideGroup(), manager);
      }
      indexed_ = true;
    }
    const auto found = byGroup_.find(entity);
    if (found == byGroup_.end()) return entity;
    if (found->second->HideGroup() == entity) return found->second->ReplacementEntities();
    indexed_ = false;
  }
  return entity;
}

void TklSequentialHLRThreadManager::OptionsChanged(TklEventObject*, TklSIGArgs*) {
  Rebuild();
  StartFirst();
}
