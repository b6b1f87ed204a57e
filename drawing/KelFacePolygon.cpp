/*
 * Links the faces of a surface model along their edges and derives geometry from the faces and
 * their links. Neighbour searches, shared edges and edge angles all go from a vertex to its
 * partner and on to the partner's face. SetPartner keeps each partner's record of who refers to
 * it, and the vertex destructor relies on that record to clear pointers to itself. Plane tests,
 * position frames and triangulation work in frames taken from the face, while Extrude builds new
 * faces first and then links them edge by edge.
 */
#include "drawing/KelFacePolygon.h"

#include "drawing/KelFacePosition.h"
#include "drawing/KelPLCrossings.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelObjectBlock.h"
#include "foundation/KelStream.h"
#include "foundation/KelUtility.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

// Serial numbers only label reports; faces and vertices are also made on
// hidden-line threads.
std::atomic<std::int32_t> vertexSerials{0};
std::atomic<std::int32_t> faceSerials{0};

// fetch_add returns the value before the addition, so the first serial is 1.
std::int32_t NextVertexSerial() { return vertexSerials.fetch_add(1) + 1; }
std::int32_t NextFaceSerial() { return faceSerials.fetch_add(1) + 1; }

}  // namespace

// ---- TklFacePolygonVertex

TklFacePolygonVertex::TklFacePolygonVertex() : serial_(NextVertexSerial()) {}

TklFacePolygonVertex::TklFacePolygonVertex(TklFacePolygon* face, bool edgeFlag, TklFacePolygonVertex* partner,
                                           const TqmPointRec& point, double radius)
    : TklRadiusPolygonVertex(point, radius), face_(face), edgeFlag_(edgeFlag), serial_(NextVertexSerial()) {
  // Not set in the initialiser list, because only SetPartner enters this vertex among the
  // partner's referrers; without that entry the partner could not clear the pointer when it goes.
  SetPartner(partner);
}

// Leaves its own partner's record first, then clears the pointers held by others. For A and B
// linked both ways, destroying A takes A out of B's record and then sets B's partner to null. The
// pointers are cleared directly because SetPartner would call back into RemoveReferrer and change
// the list during the loop.
TklFacePolygonVertex::~TklFacePolygonVertex() {
  SetPartner(nullptr);
  if (firstReferrer_) firstReferrer_->partner_ = nullptr;
  if (moreReferrers_) {
    for (TklFacePolygonVertex* referrer : *moreReferrers_) referrer->partner_ = nullptr;
  }
}

std::unique_ptr<TklFacePolygonVertex> TklFacePolygonVertex::MakeIn(TklObjectBlock* block) {
  void* room = block ? block->Take() : nullptr;
  if (!room) return std::make_unique<TklFacePolygonVertex>();
  TklFacePolygonVertex* vertex = nullptr;
  try {
    vertex = ::new (room) TklFacePolygonVertex();
  } catch (...) {
    // No vertex came into being that could give the room back later, so it is returned here before
    // the exception goes on.
    block->Release();
    throw;
  }
  // Kept for MadeInBlock; a vertex on the heap leaves it null.
  vertex->block_ = block;
  return std::unique_ptr<TklFacePolygonVertex>(vertex);
}

void TklFacePolygonVertex::Assign(const TklPolygonVertex& other) {
  const auto* faceVertex = CheckedCastExact<const TklFacePolygonVertex>(&other);
  AssignRadiusVertex(*faceVertex);
  edgeFlag_ = faceVertex->edgeFlag_;
}

std::unique_ptr<TklFacePolygonVertex> TklFacePolygonVertex::CloneLinked() const {
  auto copy = std::make_unique<TklFacePolygonVertex>();
  copy->AssignLinked(*this);
  return copy;
}

// If the original is linked both ways, its partner still points at the original and not at the
// copy, so CheckLinks fails for the copy until the caller links the other direction.
void TklFacePolygonVertex::AssignLinked(const TklFacePolygonVertex& other) {
  Assign(other);
  SetPartner(other.partner_);
}

void TklFacePolygonVertex::Setup(TklFacePolygon* face, const TqmPointRec& point, bool edgeFlag,
                                 TklFacePolygonVertex* partner, double radius) {
  face_ = face;
  SetPoint(point);
  edgeFlag_ = edgeFlag;
  SetPartner(partner);
  SetRadius(radius);
}

TklSurfaceModel* TklFacePolygonVertex::SurfaceModel() const { return face_ ? face_->SurfaceModel() : nullptr; }

// The early return keeps a vertex from being entered twice or losing its place in the order. The
// old partner is told before the pointer changes, since afterwards it could no longer be reached
// from here.
void TklFacePolygonVertex::SetPartner(TklFacePolygonVertex* partner) {
  if (partner == partner_) return;
  if (partner_) partner_->RemoveReferrer(this);
  partner_ = partner;
  if (partner_) partner_->AddReferrer(this);
}

// The single slot is filled only when nobody else refers to this vertex; RemoveReferrer refills it
// from the list, so an empty slot means an empty list.
void TklFacePolygonVertex::AddReferrer(TklFacePolygonVertex* vertex) {
  if (!firstReferrer_ && (!moreReferrers_ || moreReferrers_->empty())) {
    firstReferrer_ = vertex;
  } else {
    if (!moreReferrers_) moreReferrers_ = std::make_unique<std::vector<TklFacePolygonVertex*>>();
    moreReferrers_->push_back(vertex);
  }
}

// Keeps the order of those that remain: with A in the slot and B, C in the list, removing A puts B
// in the slot and leaves C in the list. A vertex that is not recorded changes nothing.
void TklFacePolygonVertex::RemoveReferrer(TklFacePolygonVertex* vertex) {
  if (firstReferrer_ == vertex) {
    // The next in line comes to the front.
    firstReferrer_ = nullptr;
    if (moreReferrers_ && !moreReferrers_->empty()) {
      firstReferrer_ = moreReferrers_->front();
      moreReferrers_->erase(moreReferrers_->begin());
    }
    return;
  }
  if (!moreReferrers_) return;
  const auto found = std::find(moreReferrers_->begin(), moreReferrers_->end(), vertex);
  if (found != moreReferrers_->end()) moreReferrers_->erase(found);
}

TklFacePolygon* TklFacePolygonVertex::PartnerFace() const { return partner_ ? partner_->face_ : nullptr; }

// A null old partner matches an unlinked vertex, which then takes the new partner.
void TklFacePolygonVertex::ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
  if (partner_ == oldPartner) SetPartner(newPartner);
}

// Works in a frame of the edge line, where both normals are plain angles about X. A quarter turn
// back from this face's normal points into this face; the partner runs the edge the other way, so
// its inside lies a quarter turn forward from its normal. Two faces in one plane with equal
// normals give pi, and a box edge with outward normals gives 3 pi / 2. Without a partner face the
// angle is left as it was.
bool TklFacePolygonVertex::EdgeAngle(double& angle) const {
  const TklFacePolygon* other = PartnerFace();
  if (!other || !face_) return false;
  const TqmMatrixRec toEdge = EdgeLine().FrameMatrix().Inverse();
  const TqmVectorRec n1 = toEdge.TransformVector(face_->Normal());
  const TqmVectorRec n2 = toEdge.TransformVector(other->Normal());
  const double a1 = n1.AngleAboutX() - std::numbers::pi / 2;
  // Brought near a1 + pi, within half a turn either way, so that the difference below falls in
  // 0..2 pi and not a full turn off.
  const double a2 = NormalizeAngleNear(a1 + std::numbers::pi, n2.AngleAboutX() + std::numbers::pi / 2);
  angle = a2 - a1;
  return true;
}

// The rest of the full turn, measured behind the normals: pi / 2 at the edge of a box with outward
// normals.
bool TklFacePolygonVertex::OppositeEdgeAngle(double& angle) const {
  if (!EdgeAngle(angle)) return false;
  angle = 2 * std::numbers::pi - angle;
  return true;
}

// Tests the opposite angle against pi, which is the same as the edge angle being pi or more. An
// edge without a partner face counts as true, and so does a flat one.
bool TklFacePolygonVertex::EdgeAngleAtLeastPi() const {
  double angle = 0;
  if (!OppositeEdgeAngle(angle)) return true;
  return FloatLessOrEqual(angle, std::numbers::pi);
}

TqmVectorRec TklFacePolygonVertex::EdgeDirection() const {
  return face_ ? face_->EdgeDirection(IndexInPolygon()) : ZeroVector;
}

TqmLineRec TklFacePolygonVertex::EdgeLine() const {
  return face_ ? face_->EdgeLine(IndexInPolygon()) : TqmLineRec().SetDefault();
}

// For vertex 0 this asks for index -1 and so depends on indexes wrapping round the outline;
// NextVertex does the same past the last vertex.
TklFacePolygonVertex* TklFacePolygonVertex::PreviousVertex() const {
  const int index = IndexInPolygon();
  return index < 0 || !face_ ? nullptr : face_->FaceVertex(index - 1);
}

TklFacePolygonVertex* TklFacePolygonVertex::NextVertex() const {
  const int index = IndexInPolygon();
  return index < 0 || !face_ ? nullptr : face_->FaceVertex(index + 1);
}

bool TklFacePolygonVertex::CheckLinks() const { return !partner_ || partner_->partner_ == this; }

// ---- TklFacePolygon

TklFacePolygon::TklFacePolygon() : serial_(NextFaceSerial()) {}

TklFacePolygon::TklFacePolygon(TklSurfaceModel* model) : model_(model), serial_(NextFaceSerial()) {}

// The edges come out drawn and unlinked. The polygon's closed flag is not taken over.
std::unique_ptr<TklFacePolygon> TklFacePolygon::CreateFromPolygon(const TklFilletPolygon& polygon) {
  auto face = std::make_unique<TklFacePolygon>();
  for (int i = 0; i < polygon.VertexCount(); ++i) face->AddRadiusVertex(polygon.VertexPoint(i), polygon.VertexRadius(i));
  return face;
}

std::unique_ptr<TklFacePolygon> TklFacePolygon::CloneFace() const {
  auto copy = std::make_unique<TklFacePolygon>();
  copy->Assign(*this);
  return copy;
}

void TklFacePolygon::Assign(const TklVertexPolygon& other) {
  // Cast before the base copies, so that another kind of polygon is refused while this face is
  // still unchanged.
  const auto* face = CheckedCast<const TklFacePolygon>(&other);
  TklFilletPolygon::Assign(other);
  model_ = face->model_;
  name_ = face->name_;
}

std::unique_ptr<TklFacePolygon> TklFacePolygon::CloneLinked() const {
  auto copy = std::make_unique<TklFacePolygon>();
  copy->AssignLinked(*this);
  return copy;
}

std::unique_ptr<TklFacePolygon> TklFacePolygon::CloneUnlinked(TklObjectBlock* block) const {
  auto copy = std::make_unique<TklFacePolygon>();
  copy->AssignVertices(*this, false, block);
  return copy;
}

void TklFacePolygon::AssignLinked(const TklFacePolygon& other) { AssignVertices(other, true); }

// Reuses the vertices already here as far as it can and adds the rest. Without partners, a reused
// vertex keeps the partner it had; CloneUnlinked, which asks for none, starts from an empty copy,
// so its vertices have none to keep.
void TklFacePolygon::AssignVertices(const TklFacePolygon& other, bool withPartners, TklObjectBlock* block) {
  const int n = other.VertexCount();
  ReserveVertices(n);
  // The vertex at the last common index is made again below.
  if (VertexCount() > n) {
    // Goes from the end so that the remaining indexes stay right. With 5 vertices here and 3 in
    // the other, it frees 4, 3 and 2, and the loop below reuses 0 and 1 and makes 2 anew.
    for (int i = VertexCount() - 1; i >= std::max(n - 1, 0); --i) FreeVertexAt(i);
  }
  for (int i = 0; i < n; ++i) {
    const TklFacePolygonVertex& vertex = *other.FaceVertex(i);
    if (i < VertexCount()) {
      TklFacePolygonVertex* own = FaceVertex(i);
      own->Assign(vertex);
      if (withPartners) own->SetPartner(vertex.Partner());
    } else {
      std::unique_ptr<TklFacePolygonVertex> copy = TklFacePolygonVertex::MakeIn(block);
      copy->Assign(vertex);
      if (withPartners) copy->SetPartner(vertex.Partner());
      AddVertex(std::move(copy));
    }
  }
  SetClosed(other.IsClosed());
  model_ = other.model_;
  name_ = other.name_;
}

int TklFacePolygon::AddVertex(std::unique_ptr<TklPolygonVertex> vertex) {
  auto* faceVertex = CheckedCastExact<TklFacePolygonVertex>(vertex.get());
  if (!faceVertex) throw EklInvalidTypeError("nil");
  // Without its face the vertex would have no surface model, no previous or next vertex and only a
  // default edge line.
  faceVertex->SetFace(this);
  return TklFilletPolygon::AddVertex(std::move(vertex));
}

// Vertex 0 stays first, so V0 V1 V2 V3 becomes V0 V3 V2 V1. Its edge is then V0 to V3, the one V3
// carried before, and the last vertex V1 takes the edge V0 carried. The neighbours are not turned,
// so linked edges run the same way on both faces until those are reversed too.
void TklFacePolygon::ReverseVertices() {
  const int n = VertexCount();
  if (n == 0) return;
  ReverseVertexList();
  // Edge i now runs from vertex i to the vertex that used to precede it:
  // the edge that vertex i + 1 carried, turned round.
  TklFacePolygonVertex* first = FaceVertex(0);
  // Saved because the first pass of the loop overwrites vertex 0, while the last vertex needs
  // these values at the end.
  const bool firstFlag = first->EdgeFlag();
  TklFacePolygonVertex* firstPartner = first->Partner();
  for (int i = 0; i + 1 < n; ++i) {
    TklFacePolygonVertex* vertex = FaceVertex(i);
    TklFacePolygonVertex* next = FaceVertex(i + 1);
    vertex->SetEdgeFlag(next->EdgeFlag());
    TklFacePolygonVertex* partner = next->Partner();
    vertex->SetPartner(partner);
    // The neighbour still points at the vertex that carried the edge before, so its side of the
    // link moves too.
    if (partner) partner->SetPartner(vertex);
  }
  TklFacePolygonVertex* last = FaceVertex(n - 1);
  last->SetEdgeFlag(firstFlag);
  last->SetPartner(firstPartner);
  if (firstPartner) firstPartner->SetPartner(last);
}

void TklFacePolygon::ReverseVertexList() { ReverseKeepingFirst(); }

void TklFacePolygon::WriteReport(TklStream& stream) const {
  stream.NewLine();
  stream.WriteLine("Name:" + name_);
  stream.WriteLabelledInteger("Count:", VertexCount(), false);
  for (int i = 0; i < VertexCount(); ++i) {
    stream.NewLine();
    Vertex(i)->WriteReport(stream);
  }
}

int TklFacePolygon::AddRadiusVertex(const TqmPointRec& point, double radius) {
  return AddFaceVertex(point, true, nullptr, radius);
}

TklFacePolygonVertex* TklFacePolygon::FaceVertex(int index) const {
  return CheckedCastExact<TklFacePolygonVertex>(Vertex(index));
}

bool TklFacePolygon::EdgeFlag(int index) const {
  const TklFacePolygonVertex* vertex = FaceVertex(index);
  return vertex && vertex->EdgeFlag();
}

int TklFacePolygon::AddFaceVertex(const TqmPointRec& point, bool edgeFlag, TklFacePolygonVertex* partner,
                                  double radius) {
  return AddVertex(std::make_unique<TklFacePolygonVertex>(this, edgeFlag, partner, point, radius));
}

int TklFacePolygon::AddFaceVertexXYZ(double x, double y, double z, bool edgeFlag, TklFacePolygonVertex* partner,
                                     double radius) {
  return AddFaceVertex(TqmPointRec().Make(x, y, z), edgeFlag, partner, radius);
}

// Does nothing when either vertex is missing. Vertices that were partners of these two before are
// not told and still point at them.
void TklFacePolygon::LinkEdge(int index, TklFacePolygon* otherFace, int otherIndex) {
  TklFacePolygonVertex* vertex = FaceVertex(index);
  TklFacePolygonVertex* other = otherFace ? otherFace->FaceVertex(otherIndex) : nullptr;
  if (!vertex || !other) return;
  vertex->SetPartner(other);
  other->SetPartner(vertex);
}

void TklFacePolygon::ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
  for (int i = 0; i < VertexCount(); ++i) FaceVertex(i)->ReplacePartner(oldPartner, newPartner);
}

void TklFacePolygon::PartnerChangedHookAll(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
  for (int i = 0; i < VertexCount(); ++i) FaceVertex(i)->PartnerChangedHook(oldPartner, newPartner);
}

TklFacePolygon* TklFacePolygon::Neighbour(int index) const {
  const TklFacePolygonVertex* vertex = FaceVertex(index);
  return vertex ? vertex->PartnerFace() : nullptr;
}

// The first match counts when two faces share several edges. A null face finds the first edge
// without a neighbour.
int TklFacePolygon::IndexOfNeighbour(const TklFacePolygon* face) const {
  for (int i = 0; i < VertexCount(); ++i) {
    if (Neighbour(i) == face) return i;
  }
  return -1;
}

// Looks only at the edges just before and after the first one shared with the face.
bool TklFacePolygon::NeighboursAdjacent(const TklFacePolygon* face, const TklFacePolygon* other) const {
  const int index = IndexOfNeighbour(face);
  if (index < 0) return false;
  return Neighbour(index - 1) == other || Neighbour(index + 1) == other;
}

TklFacePolygonVertex* TklFacePolygon::VertexTowards(const TklFacePolygon* face, int& index) const {
  for (int i = 0; i < VertexCount(); ++i) {
    if (Neighbour(i) == face) {
      index = i;
      return FaceVertex(i);
    }
  }
  index = -1;
  return nullptr;
}

bool TklFacePolygon::CheckLinks() const {
  for (int i = 0; i < VertexCount(); ++i) {
    if (!FaceVertex(i)->CheckLinks()) return false;
  }
  return true;
}

// The line starts where the face and the other one meet. With neighbours A, B, C, D on edges 0 to
// 3, B with A gives edge 1 from vertex 1 to 2, while B with C gives it reversed, from 2 to 1.
// Without another face the edge keeps its own direction, and without a face edge 0 is taken.
TqmLineRec TklFacePolygon::SharedEdgeLine(const TklFacePolygon* face, const TklFacePolygon* other) const {
  const TqmLineRec fallback = TqmLineRec().SetDefault();
  if (!face) return VertexCount() < 2 ? fallback : EdgeLine(0);
  const int index = IndexOfNeighbour(face);
  if (index < 0) return fallback;
  if (!other || Neighbour(index - 1) == other) return EdgeLine(index);
  if (Neighbour(index + 1) == other) return EdgeLine(index).Reversed();
  return fallback;
}

TqmPointRec TklFacePolygon::SharedEdgeStart(const TklFacePolygon* face, const TklFacePolygon* other) const {
  return SharedEdgeLine(face, other).StartPoint();
}

TqmVectorRec TklFacePolygon::SharedEdgeDirection(const TklFacePolygon* face, const TklFacePolygon* other) const {
  return SharedEdgeLine(face, other).UnitDirection();
}

bool TklFacePolygon::EdgeAngleWith(const TklFacePolygon* face, double& angle) const {
  int index = -1;
  const TklFacePolygonVertex* vertex = VertexTowards(face, index);
  return vertex && vertex->EdgeAngle(angle);
}

bool TklFacePolygon::OppositeEdgeAngleWith(const TklFacePolygon* face, double& angle) const {
  if (!EdgeAngleWith(face, angle)) return false;
  angle = 2 * std::numbers::pi - angle;
  return true;
}

// True as well for a face that shares no edge with this one.
bool TklFacePolygon::EdgeAngleWithAtLeastPi(const TklFacePolygon* face) const {
  double angle = 0;
  if (!OppositeEdgeAngleWith(face, angle)) return true;
  return FloatLessOrEqual(angle, std::numbers::pi);
}

bool TklFacePolygon::PlaneOffsetOf(const TklFilletPolygon& polygon, double& z) const {
  if (polygon.VertexCount() <= 2) return false;
  const TqmMatrixRec toLocal = CornerFrame(0).Inverse();
  const double first = polygon.TransformedVertexPoint(toLocal, 0).Z;
  for (int i = 1; i < polygon.VertexCount(); ++i) {
    // Each point is compared with the first and not with the one before it, so small deviations
    // cannot add up along the outline.
    if (!TklUtility::SameValue(polygon.TransformedVertexPoint(toLocal, i).Z, first)) return false;
  }
  z = first;
  return true;
}

bool TklFacePolygon::IsCoplanarWith(const TklFilletPolygon& polygon) const {
  double z = 0;
  return PlaneOffsetOf(polygon, z) && SameFloat(z, 0);
}

// A polygon parallel to this face, or lying in its plane, gives false.
bool TklFacePolygon::PlaneCrossingSegment(const TklFilletPolygon& polygon, TqmLineRec& line) const {
  double z = 0;
  if (PlaneOffsetOf(polygon, z)) return false;
  const TqmMatrixRec frame = PlaneFrame();
  bool haveFirst = false;
  TqmPointRec first;
  for (int k = 0; k < polygon.EdgeCount(); ++k) {
    TqmPointRec hit;
    // An edge counts as an infinite line here, so a hit may lie beyond its ends: the result fixes
    // where the planes cross, not how far the polygon reaches along that line.
    if (!polygon.EdgeLine(k).IntersectFramePlane(frame, hit)) continue;
    if (!haveFirst) {
      first = hit;
      haveFirst = true;
    } else if (!hit.SameAs(first)) {
      line.MakeFromPoints(first, hit);
      return true;
    }
  }
  return false;
}

bool TklFacePolygon::IntersectLine(const TqmLineRec& line, TqmPointRec& point) const {
  return line.IntersectFramePlane(PlaneFrame(), point);
}

// When the line is parallel to the plane, the index and the class are left as they were.
bool TklFacePolygon::ClassifyLineHit(const TqmLineRec& line, TqmPointRec& point, int& index,
                                     TklPointClass& pointClass) const {
  if (!IntersectLine(line, point)) return false;
  pointClass = ContainsPointInPlane(point, index);
  return true;
}

int TklFacePolygon::SideOfPlane(const TqmPointRec& point) const {
  if (VertexCount() <= 3) return 0;
  const double d = TqmLineRec().MakeFromDirection(VertexPoint(0), Normal(), 1).DistanceAlong(point);
  // The signed distance along the normal is compared with zero first, so that rounding does not
  // put a point of the plane on one side.
  if (SameFloat(d, 0)) return 1;
  return d >= 0 ? 3 : 2;
}

std::unique_ptr<TklPolygon> TklFacePolygon::AsPointPolygon() const {
  auto polygon = std::make_unique<TklPolygon>();
  for (int i = 0; i < VertexCount(); ++i) polygon->AddPoint(VertexPoint(i));
  return polygon;
}

// The part still to be cut lies between the two cursors, and the apex is the end that is not
// moving. For a convex square the apex stays at 0 and the triangles are 0 1 2 and 0 2 3. If the
// first diagonal left the face instead, the apex would move to 1 and side 1 would walk back from
// vertex 4, which is vertex 0 again, trying 1 0 3 next.
void TklFacePolygon::TriangulateInto(TklTriangleList& list, bool passRunsByBoxes) const {
  const int n = VertexCount();
  if (n < 3) return;
  // Cursors and steps per side: side 0 walks forward, side 1 backward.
  int apex = 0;
  int side = 0;
  int cursor[2] = {1, n};
  const int step[2] = {1, -1};
  // A face that no diagonal fits (a self-crossing outline) would move the
  // apex back and forth for ever.
  int movesWithoutTriangle = 0;
  // Every diagonal is tested against the face in its plane frame.
  const TqmMatrixRec frame = PlaneFrame();
  // Made once for all the diagonals, since the face does not change while it is cut; the boxes are
  // built from it as well.
  std::unique_ptr<TklFacePolygon> planeClone = CloneFace();
  planeClone->Transform(frame.Inverse());
  // Each test then walks only the runs of the outline its line may reach.
  std::optional<TklOutlineBoxes> boxes;
  if (passRunsByBoxes) boxes.emplace(*planeClone);
  while (cursor[0] < cursor[1]) {
    const TqmPointRec p = VertexPoint(apex);
    const TqmPointRec q = VertexPoint(cursor[side]);
    const int next = cursor[side] + step[side];
    const TqmPointRec r = VertexPoint(next);
    // Index n is vertex 0 again, so a difference of n also means that the next corner is the apex
    // and only an edge is left.
    if (next == apex || std::abs(next - apex) == n) break;
    TklPLCrossings crossings(this, TqmLineRec().MakeFromPoints(r, p), *planeClone, frame);
    if (boxes) crossings.UseOutlineBoxes(&*boxes);
    crossings.Compute();
    if (crossings.LeavesPolygon()) {
      // Two moves bring the apex back to the same corner with the same cursors, so a third failure
      // would only repeat the first test. The rest stays uncut.
      if (++movesWithoutTriangle > 2) break;
      apex = cursor[side];
      side = 1 - side;
      continue;
    }
    movesWithoutTriangle = 0;
    if (!p.SameAs(q) && !q.SameAs(r) && !p.SameAs(r) && !TqmLineRec().MakeFromPoints(p, q).LineContains(r)) {
      auto triangle = std::make_unique<TklPolygon>();
      triangle->AddPoint(p);
      triangle->AddPoint(q);
      triangle->AddPoint(r);
      // Side 1 walks against the outline, so its corners come out in the opposite winding.
      if (side == 1) triangle->Reverse();
      list.push_back(std::move(triangle));
    }
    // Moves on even when a degenerate triangle was skipped, or the loop would test the same corner
    // again.
    cursor[side] += step[side];
  }
}

// The back is reversed before any side is made, so that its edges run against those of the front.
// When Direction lies on the side of the face's normal, all the normals of the solid point
// outward.
std::unique_ptr<TklSurfaceModel> TklFacePolygon::Extrude(const TqmVectorRec& direction, double distance) const {
  auto model = std::make_unique<TklSurfaceModel>();
  std::unique_ptr<TklFacePolygon> back = CloneFace();
  back->SetName("BACK");
  std::unique_ptr<TklFacePolygon> front = CloneFace();
  front->SetName("FRONT");
  front->Transform(TqmMatrixRec().MakeTranslation(direction.WithLength(distance)));
  back->ReverseVertices();
  TklFacePolygon* b = model->AddFace(std::move(back));
  TklFacePolygon* t = model->AddFace(std::move(front));

  const int edges = EdgeCount();
  TklFacePolygon* firstSide = nullptr;
  TklFacePolygon* previousSide = nullptr;
  for (int m = 0; m < edges; ++m) {
    // Reversing with vertex 0 kept puts edge m of the face at edges - m - 1 of the back. For a
    // square and m = 1 that is back edge 2, from V2 to V1, facing front edge 1 from V1 to V2.
    const TqmLineRec lb = b->EdgeLine(edges - m - 1);
    const TqmLineRec lt = t->EdgeLine(m);
    auto side = std::make_unique<TklFacePolygon>(model.get());
    side->SetName(std::to_string(m));
    // The corners run from the back edge's end to its start, then from the front edge's end to its
    // start. Side edge 0 thus lies on the back, 2 on the front, 3 against the previous side and 1
    // against the next, each opposite in direction to its partner.
    side->AddFaceVertex(lb.EndPoint(), true, nullptr, 0);
    side->AddFaceVertex(lb.StartPoint(), true, nullptr, 0);
    side->AddFaceVertex(lt.EndPoint(), true, nullptr, 0);
    side->AddFaceVertex(lt.StartPoint(), true, nullptr, 0);
    TklFacePolygon* s = model->AddFace(std::move(side));
    b->LinkEdge(edges - m - 1, s, 0);
    t->LinkEdge(m, s, 2);
    if (previousSide) s->LinkEdge(3, previousSide, 1);
    if (!firstSide) firstSide = s;
    previousSide = s;
  }
  // Closes the ring between the last side and the first; a lone side is not linked to itself.
  if (firstSide && firstSide != previousSide) firstSide->LinkEdge(3, previousSide, 1);
  return model;
}

// ---- TklFaces

TklFacePolygon* TklFaces::Face(int index) const {
  return CheckedCastExact<TklFacePolygon>(Item(index));
}

// ---- Position frames

TqmMatrixRec TklFacePolygon::PositionFrame(int index, const TqmPointRec& point, const TklFacePositionOptions* options,
                                           const TqmVectorRec& firstDirection,
                                           const TqmVectorRec& secondDirection) const {
  // At a reflex corner the second direction falls on the other side of the first, and without the
  // negation the frame would turn over there.
  const TqmVectorRec d2 = IsReflex(index) ? secondDirection.Negated() : secondDirection;
  const TqmMatrixRec frame = TqmMatrixRec().MakeFrame(point, firstDirection, d2);
  TqmVectorRec local = d2.Transformed(frame.Inverse());
  // Dropping X in the frame takes away the part along the first direction: a second direction that
  // is (1, 1, 0) in the frame leaves (0, 1, 0).
  local.X = 0;
  const TqmVectorRec perpendicular = local.Transformed(frame);
  const TqmVectorRec offset = options ? options->Offset(firstDirection, d2, perpendicular) : TqmVectorRec();
  return TqmMatrixRec().MakeFrame(point.Plus(offset), firstDirection, d2);
}

TqmMatrixRec TklFacePolygon::PositionFrameOnEdge(int index, const TklFacePositionOptions* options) const {
  return PositionFrame(index, VertexPoint(index), options, EdgeDirection(index), ReversedIncomingDirection(index));
}

TqmMatrixRec TklFacePolygon::PositionFrameOnIncomingEdge(int index, const TklFacePositionOptions* options) const {
  return PositionFrame(index, VertexPoint(index), options, ReversedIncomingDirection(index), EdgeDirection(index));
}

// Chooses the end of the shared edge as SharedEdgeLine does. If the other face lies beyond the
// edge's far end, the frame sits at vertex b + 1 and runs back along edge b, which is that
// vertex's incoming edge.
TqmMatrixRec TklFacePolygon::SharedEdgePositionFrame(const TklFacePolygon* face, const TklFacePolygon* other,
                                                     const TklFacePositionOptions* options) const {
  if (!face) return VertexCount() < 2 ? IdentityMatrix : PositionFrameOnEdge(0, options);
  const int b = IndexOfNeighbour(face);
  if (b < 0) return IdentityMatrix;
  if (!other || Neighbour(b - 1) == other) return PositionFrameOnEdge(b, options);
  if (Neighbour(b + 1) == other) return PositionFrameOnIncomingEdge(b + 1, options);
  return IdentityMatrix;
}
