#include "drawing/KelSurfaceModel.h"

#include "drawing/KelSMCrossings.h"
#include "foundation/KelAddressMap.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelObjectBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Asks for the memory at the address ahead of its use, for a pass whose
// steps each reach an object far from the last one.
inline void ReadAhead(const void* address) { __builtin_prefetch(address); }
// The same, for memory about to be written.
inline void WriteAhead(const void* address) { __builtin_prefetch(address, 1); }
constexpr std::size_t ReadAheadSteps = 8;

// Edges found by where they end, in cells far wider than the tolerance, so
// that an edge's opposite is looked up among a handful of neighbours. The
// cells are hashed into buckets, and the edges' ends laid out bucket by
// bucket in one flat array (a counting sort of the edges by bucket), so the
// ends a search compares lie side by side in one or two cache lines instead
// of in a chain through the whole table of edges. Nothing is allocated per
// edge or bucket. Within a bucket the ends stay in model order, so the first
// that matches is the first in model order there.
class EdgeEndIndex {
 public:
  // Room for this many edges, added in model order.
  explicit EdgeEndIndex(std::size_t edges) {
    std::size_t buckets = 16;
    while (buckets < edges) buckets *= 2;
    bucketEnds_.assign(buckets, 0);
    lines_.reserve(edges);
    endHomes_.reserve(edges);
  }

  // The edge's own line; its reversed line, which an opposite edge equals,
  // is made from it as it was when the edge was added.
  void Add(int face, const TqmLineRec& line) {
    lines_.push_back({line.Point.X, line.Point.Y, line.Point.Z, line.Direction.X, line.Direction.Y, line.Direction.Z,
                      line.Length, face});
    endHomes_.push_back(static_cast<std::uint32_t>(Home(KeyOf(Restored(lines_.back()).Reversed().StartPoint()))));
  }

  // Lays every edge's reversed line out in the bucket of its start.
  void PlaceAll() {
    // How many in each bucket, then where each bucket starts; placing an
    // end moves its bucket's start on, so each bucket then holds its end.
    for (const std::uint32_t home : endHomes_) ++bucketEnds_[home];
    std::uint32_t total = 0;
    for (std::uint32_t& slot : bucketEnds_) {
      const std::uint32_t count = slot;
      slot = total;
      total += count;
    }
    // Every end is written below: the array is not cleared first.
    ends_.reset(new End[lines_.size()]);
    for (std::size_t at = 0; at < lines_.size(); ++at) {
      if (at + ReadAheadSteps < lines_.size()) WriteAhead(&ends_[bucketEnds_[endHomes_[at + ReadAheadSteps]]]);
      const Line& line = lines_[at];
      const TqmLineRec reversed = Restored(line).Reversed();
      ends_[bucketEnds_[endHomes_[at]]++] = {reversed.Point.X,     reversed.Point.Y,     reversed.Point.Z,
                                             reversed.Direction.X, reversed.Direction.Y, reversed.Direction.Z,
                                             reversed.Length,      line.Face,            static_cast<int>(at)};
    }
  }

  // For each edge, the first edge in model order, of another face, whose
  // reversed line equals its line; -1 when there is none.
  std::vector<int> FindOpposites() const {
    std::vector<int> opposites(lines_.size());
    for (std::size_t at = 0; at < lines_.size(); ++at) {
      // The ends of the bucket an edge some steps ahead starts in (their
      // first few cache lines) are asked for now.
      if (at + ReadAheadSteps < lines_.size()) {
        const Line& ahead = lines_[at + ReadAheadSteps];
        const std::size_t home = Home(KeyOf(TqmPointRec{ahead.X, ahead.Y, ahead.Z, 1}));
        const std::size_t last = std::min<std::size_t>(bucketEnds_[home], BucketBegin(home) + 4);
        for (std::size_t end = BucketBegin(home); end < last; ++end) ReadAhead(&ends_[end]);
      }
      opposites[at] = FindOpposite(lines_[at]);
    }
    return opposites;
  }

 private:
  // An edge's line: where it starts, its unit direction and its length.
  // A line made from two points is a point (W 1) and a vector (W 0): only
  // the coordinates are kept.
  struct Line {
    double X, Y, Z, DX, DY, DZ, Length;
    int Face;
  };
  // An edge's reversed line, and the edge: one cache line.
  struct alignas(64) End {
    double X, Y, Z, DX, DY, DZ, Length;
    int Face;
    int Edge;  // in model order
  };
  struct Key {
    std::int64_t X, Y, Z;
  };

  static TqmLineRec Restored(const Line& line) {
    return {TqmPointRec{line.X, line.Y, line.Z, 1}, TqmVectorRec{line.DX, line.DY, line.DZ, 0}, line.Length};
  }
  // The reversed line equals the line, as TqmLineRec::SameAs compares them
  // (the W of both points is 1 and of both directions 0).
  static bool Reverses(const End& end, const Line& line) {
    return SameFloat(end.X, line.X) && SameFloat(end.Y, line.Y) && SameFloat(end.Z, line.Z) &&
           SameFloat(end.DX, line.DX) && SameFloat(end.DY, line.DY) && SameFloat(end.DZ, line.DZ) &&
           SameFloat(end.Length, line.Length);
  }

  // A point within the tolerance of the line's start lies in its cell or,
  // when the start is that near a border of it, across that border: only
  // the buckets of those cells are looked at. A bucket may hold the ends of
  // other cells too: they are compared in full all the same, and any that
  // match lie within the tolerance, so the first match is the same.
  int FindOpposite(const Line& line) const {
    const TqmPointRec start{line.X, line.Y, line.Z, 1};
    const Key centre = KeyOf(start);
    const Reach x = ReachOf(start.X), y = ReachOf(start.Y), z = ReachOf(start.Z);
    int best = -1;
    for (int dx = x.Low; dx <= x.High; ++dx) {
      for (int dy = y.Low; dy <= y.High; ++dy) {
        for (int dz = z.Low; dz <= z.High; ++dz) {
          const std::size_t home = Home(Key{centre.X + dx, centre.Y + dy, centre.Z + dz});
          const End* end = ends_.get() + bucketEnds_[home];
          for (const End* at = ends_.get() + BucketBegin(home); at != end; ++at) {
            if (best >= 0 && at->Edge >= best) break;
            if (at->Face == line.Face || !Reverses(*at, line)) continue;
            best = at->Edge;
            break;
          }
        }
      }
    }
    return best;
  }

  std::size_t BucketBegin(std::size_t home) const { return home == 0 ? 0 : bucketEnds_[home - 1]; }

  static std::uint64_t CodeOf(const Key& k) {
    std::uint64_t code = static_cast<std::uint64_t>(k.X) * 0x9e3779b97f4a7c15ULL;
    code = (code << 31 | code >> 33) ^ static_cast<std::uint64_t>(k.Y) * 0xc2b2ae3d27d4eb4fULL;
    code = (code << 27 | code >> 37) ^ static_cast<std::uint64_t>(k.Z) * 0x165667b19e3779f9ULL;
    code ^= code >> 29;
    code *= 0xbf58476d1ce4e5b9ULL;
    return code ^ (code >> 32);
  }
  static constexpr double CellSize = 1e-6;
  // The neighbouring cells along one axis that a coordinate equal to this
  // one within the tolerance may fall in.
  struct Reach {
    int Low, High;
  };
  // A coordinate's place in cells. The cells are centred on multiples of
  // their size: round coordinates, the most common, lie far from a border.
  static double CellsOf(double coordinate) { return coordinate / CellSize + 0.5; }
  static Reach ReachOf(double coordinate) {
    const double t = CellsOf(coordinate);
    // Beyond this size (or not finite) the rounding of the division is no
    // longer small against the tolerance: every neighbour is looked at.
    if (!(std::abs(t) < 1e12)) return {-1, 1};
    // The tolerance is a thousandth of a cell; ten times that, and the
    // rounding of t, keep a point near a border on both sides of it.
    const double margin = 10 * FineTolerance / CellSize + std::abs(t) * 1e-15;
    const double fraction = t - std::floor(t);
    return {fraction < margin ? -1 : 0, fraction > 1 - margin ? 1 : 0};
  }
  static Key KeyOf(const TqmPointRec& p) {
    return {static_cast<std::int64_t>(std::floor(CellsOf(p.X))), static_cast<std::int64_t>(std::floor(CellsOf(p.Y))),
            static_cast<std::int64_t>(std::floor(CellsOf(p.Z)))};
  }
  std::size_t Home(const Key& key) const { return static_cast<std::size_t>(CodeOf(key)) & (bucketEnds_.size() - 1); }

  std::vector<Line> lines_;                // model order
  std::vector<std::uint32_t> endHomes_;    // the bucket of each edge's reversed line
  std::vector<std::uint32_t> bucketEnds_;  // where each bucket's ends end in ends_
  std::unique_ptr<End[]> ends_;            // bucket by bucket, model order within each
};

}  // namespace

TklSurfaceModel::TklSurfaceModel() : faces_(std::make_unique<TklFaces>()) {}

TklSurfaceModel::~TklSurfaceModel() { faces_->FreeItems(); }

std::unique_ptr<TklSurfaceModel> TklSurfaceModel::Clone() const {
  std::unique_ptr<TklSurfaceModel> copy = NewInstance();
  copy->AssignFrom(*this);
  return copy;
}

void TklSurfaceModel::AssignFrom(const TklSurfaceModel& other) {
  if (&other == this) return;
  // Every vertex of the other and its copy, in one flat table by address;
  // the copies are made unlinked and take their partners in one pass, so
  // no copy is first linked to the other's vertex and moved again.
  std::size_t vertexCount = 0;
  for (int i = 0; i < other.FaceCount(); ++i) vertexCount += static_cast<std::size_t>(other.Face(i)->VertexCount());
  struct Copied {
    const TklFacePolygonVertex* Original;
    TklFacePolygonVertex* Copy;
    TklFacePolygonVertex* Partner;      // the original's
    TklFacePolygonVertex* PartnerCopy;  // its copy; none for a partner outside the other
  };
  std::vector<Copied> copied;
  copied.reserve(vertexCount);
  {
    // The copies' vertices side by side in one block, which goes with the
    // last of them (faces may leave this model and outlive it).
    struct SealAtEnd {
      TklObjectBlock* block;
      ~SealAtEnd() {
        if (block) block->Seal();
      }
    } vertexBlock{vertexCount > 0 ? TklObjectBlock::Make(sizeof(TklFacePolygonVertex), vertexCount) : nullptr};
    for (int i = 0; i < other.FaceCount(); ++i) {
      const TklFacePolygon* face = other.Face(i);
      TklFacePolygon* copy = AddFace(face->CloneUnlinked(vertexBlock.block));
      for (int j = 0; j < face->VertexCount(); ++j) {
        const TklFacePolygonVertex* original = face->FaceVertex(j);
        copied.push_back({original, copy->FaceVertex(j), original->Partner(), nullptr});
      }
    }
  }
  // The table's entries lie anywhere in it: each is asked for some steps
  // ahead, and so is each partner's copy before it is linked.
  TklAddressMap<TklFacePolygonVertex*> copies;
  copies.Reserve(copied.size());
  for (std::size_t at = 0; at < copied.size(); ++at) {
    if (at + ReadAheadSteps < copied.size()) copies.ReadAhead(copied[at + ReadAheadSteps].Original);
    copies.Insert(copied[at].Original, copied[at].Copy);
  }
  for (std::size_t at = 0; at < copied.size(); ++at) {
    if (at + ReadAheadSteps < copied.size() && copied[at + ReadAheadSteps].Partner) {
      copies.ReadAhead(copied[at + ReadAheadSteps].Partner);
    }
    if (!copied[at].Partner) continue;
    TklFacePolygonVertex* const* found = copies.Find(copied[at].Partner);
    copied[at].PartnerCopy = found ? *found : nullptr;
  }
  // A partner within the other moves to its copy; one outside stays, as
  // the one-way link a linked copy of the face keeps.
  for (std::size_t at = 0; at < copied.size(); ++at) {
    if (at + ReadAheadSteps < copied.size() && copied[at + ReadAheadSteps].PartnerCopy) {
      ReadAhead(copied[at + ReadAheadSteps].PartnerCopy);
    }
    const Copied& vertex = copied[at];
    if (!vertex.Partner) continue;
    if (!vertex.PartnerCopy) {
      vertex.Copy->SetPartner(vertex.Partner);
      continue;
    }
    vertex.Copy->SetPartner(vertex.PartnerCopy);
    vertex.Copy->PartnerChangedHook(vertex.Partner, vertex.PartnerCopy);
  }
}

void TklSurfaceModel::ReplacePartner(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
  for (int i = 0; i < FaceCount(); ++i) Face(i)->ReplacePartner(oldPartner, newPartner);
}

void TklSurfaceModel::PartnerChangedHookAll(const TklFacePolygonVertex* oldPartner, TklFacePolygonVertex* newPartner) {
  for (int i = 0; i < FaceCount(); ++i) Face(i)->PartnerChangedHookAll(oldPartner, newPartner);
}

TklFacePolygon* TklSurfaceModel::AddFace(std::unique_ptr<TklFacePolygon> face) {
  TklFacePolygon* added = face.release();
  added->SetSurfaceModel(this);
  faces_->AddFace(added);
  return added;
}

std::unique_ptr<TklFacePolygon> TklSurfaceModel::RemoveFace(TklFacePolygon* face) {
  const int index = faces_->IndexOf(face);
  if (index < 0) return nullptr;
  faces_->ExtractAt(index);
  return std::unique_ptr<TklFacePolygon>(face);
}

std::vector<std::unique_ptr<TklFacePolygon>> TklSurfaceModel::Clear() {
  std::vector<std::unique_ptr<TklFacePolygon>> faces;
  faces.reserve(static_cast<std::size_t>(FaceCount()));
  for (int i = 0; i < FaceCount(); ++i) faces.emplace_back(Face(i));
  faces_->Clear();
  return faces;
}

void TklSurfaceModel::FreeFaces() { faces_->FreeItems(); }

TklFacePolygon* TklSurfaceModel::FindFace(const std::string& name) const {
  for (int i = 0; i < FaceCount(); ++i) {
    if (Face(i)->Name() == name) return Face(i);
  }
  return nullptr;
}

void TklSurfaceModel::TakeFacesFrom(TklSurfaceModel& other) {
  for (std::unique_ptr<TklFacePolygon>& face : other.Clear()) AddFace(std::move(face));
}

void TklSurfaceModel::Transform(const TqmMatrixRec& matrix) {
  for (int i = 0; i < FaceCount(); ++i) Face(i)->Transform(matrix);
}

void TklSurfaceModel::ScaleAbout(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < FaceCount(); ++i) Face(i)->ScaleAbout(centre, factor);
}

void TklSurfaceModel::Explode(double factor, double distance) {
  for (int i = 0; i < FaceCount(); ++i) {
    TklFacePolygon* face = Face(i);
    const TqmVectorRec offset = face->Normal().WithLength(distance + distance * factor * i);
    face->Transform(TqmMatrixRec().MakeTranslation(offset));
  }
}

void TklSurfaceModel::InvertFaces() {
  TklFacesInvertManager manager(this);
  manager.Run();
}

void TklSurfaceModel::LinkEdges() {
  // Every face's vertices in model order, gathered first so that each
  // vertex (anywhere in memory) is asked for some steps ahead of its use.
  struct FaceSpan {
    std::size_t First;  // in vertices
    int Vertices, Edges;
  };
  std::vector<FaceSpan> spans;
  spans.reserve(static_cast<std::size_t>(FaceCount()));
  std::vector<TklPolygonVertex*> all;
  std::size_t edges = 0;
  for (int f = 0; f < FaceCount(); ++f) {
    const TklFacePolygon* face = Face(f);
    spans.push_back({all.size(), face->VertexCount(), std::max(face->EdgeCount(), 0)});
    for (int k = 0; k < spans.back().Vertices; ++k) all.push_back(face->Vertex(k));
    edges += static_cast<std::size_t>(spans.back().Edges);
  }
  EdgeEndIndex index(edges);
  std::vector<TklFacePolygonVertex*> vertices;  // where each edge starts
  vertices.reserve(edges);
  for (std::size_t at = 0; at < std::min(all.size(), ReadAheadSteps); ++at) all[at]->ReadAheadPoint();
  for (int f = 0; f < FaceCount(); ++f) {
    const FaceSpan& span = spans[static_cast<std::size_t>(f)];
    TklPolygonVertex* const* own = all.data() + span.First;
    for (int k = 0; k < span.Edges; ++k) {
      if (span.First + static_cast<std::size_t>(k) + ReadAheadSteps < all.size()) {
        own[k + static_cast<int>(ReadAheadSteps)]->ReadAheadPoint();
      }
      // As the face's FaceVertex(k) and EdgeLine(k).
      vertices.push_back(CheckedCastExact<TklFacePolygonVertex>(own[k]));
      index.Add(f, TqmLineRec().MakeFromPoints(own[k]->Point(), own[k + 1 < span.Vertices ? k + 1 : 0]->Point()));
    }
  }
  index.PlaceAll();
  // Finding changes nothing, so every opposite is found first; the edges
  // are then linked in model order as LinkEdge links them, each partner
  // asked for some steps ahead.
  const std::vector<int> opposites = index.FindOpposites();
  for (std::size_t at = 0; at < opposites.size(); ++at) {
    if (at + ReadAheadSteps < opposites.size() && opposites[at + ReadAheadSteps] >= 0) {
      vertices[at + ReadAheadSteps]->ReadAheadLinks();
      vertices[static_cast<std::size_t>(opposites[at + ReadAheadSteps])]->ReadAheadLinks();
    }
    if (opposites[at] < 0) continue;
    TklFacePolygonVertex* vertex = vertices[at];
    TklFacePolygonVertex* partner = vertices[static_cast<std::size_t>(opposites[at])];
    vertex->SetPartner(partner);
    partner->SetPartner(vertex);
  }
}

bool TklSurfaceModel::FindOppositeEdge(const TklFacePolygon* face, int index, int& otherIndex,
                                       TklFacePolygon*& otherFace) const {
  otherFace = nullptr;
  otherIndex = -1;
  const TqmLineRec edge = face->EdgeLine(index);
  for (int g = 0; g < FaceCount(); ++g) {
    TklFacePolygon* other = Face(g);
    if (other == face) continue;
    for (int k = 0; k < other->EdgeCount(); ++k) {
      if (other->EdgeLine(k).Reversed().SameAs(edge)) {
        otherFace = other;
        otherIndex = k;
        return true;
      }
    }
  }
  return false;
}

bool TklSurfaceModel::IsClosed() const {
  if (FaceCount() == 0) return false;
  for (int i = 0; i < FaceCount(); ++i) {
    const TklFacePolygon* face = Face(i);
    for (int j = 0; j < face->VertexCount(); ++j) {
      const TklFacePolygonVertex* vertex = face->FaceVertex(j);
      const TklFacePolygonVertex* partner = vertex->Partner();
      if (!partner || partner->Partner() != vertex || !partner->Face() || partner->Face()->SurfaceModel() != this) {
        return false;
      }
    }
  }
  return true;
}

bool TklSurfaceModel::Validate() const {
  for (int i = 0; i < FaceCount(); ++i) {
    if (!Face(i)->CheckLinks()) return false;
  }
  return true;
}

// ---- Faces sources

TklContainedFacesSource::TklContainedFacesSource(const TklFaces& faces, bool referenceOnly)
    : faces_(std::make_unique<TklFaces>()), referenceOnly_(referenceOnly) {
  faces_->AddAll(faces);
}

TklContainedFacesSource::~TklContainedFacesSource() { FreeHeldFaces(); }

void TklContainedFacesSource::FreeHeldFaces() {
  if (referenceOnly_) {
    faces_->Clear();
  } else {
    faces_->FreeItems();
  }
}

void TklContainedFacesSource::SetFaces(const TklFaces& faces) {
  FreeHeldFaces();
  faces_->AddAll(faces);
}

// ---- TklFacesInvertManager

TklFacesInvertManager::TklFacesInvertManager(TklSurfaceModel* model)
    : source_(std::make_unique<TklSurfaceModelFacesSource>(model)), done_(std::make_unique<TklFaces>()) {}

TklFacesInvertManager::~TklFacesInvertManager() = default;

void TklFacesInvertManager::Run() {
  for (int i = 0; i < source_->FaceCount(); ++i) {
    TklFacePolygon* face = source_->Face(i);
    InvertFace(face);
    MarkDone(face);
  }
}

bool TklSurfaceModel::ContainsPoint(const TqmPointRec& point, bool onBoundary) const {
  TklSMCrossings crossings(this, TqmLineRec().MakeFromDirection(point, ZAxisVector, 1));
  crossings.Compute();
  return crossings.IsInside(point, onBoundary);
}
