#include "drawing/KelSurfaceModel.h"

#include "drawing/KelSMCrossings.h"
#include "foundation/KelAddressMap.h"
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
constexpr std::size_t ReadAheadSteps = 8;

// Edges found by where they end, in cells far wider than the tolerance, so
// that an edge's opposite is looked up among a handful of neighbours. The
// cells are one flat table sized for every edge at the start, and a cell's
// edges a chain through the entries: nothing is allocated per edge or cell.
// The entries are made first, in model order, and placed in their cells in
// a second pass, which asks for the cell of an entry some steps ahead; the
// search for opposites does the same.
class EdgeEndIndex {
 public:
  struct Entry {
    // The edge's own line: its reversed line, which an opposite edge
    // equals, is made from it as it was when the edge was added.
    TqmLineRec Line;
    TklFacePolygonVertex* Vertex;  // the vertex the edge starts at
    int Face;
    int Edge;
    int Next;      // the cell's next entry; -1 at its end
    int Opposite;  // the entry of the opposite edge once found; -1 for none
  };

  // Edges meet at their ends, so the cells in use are far fewer than the
  // edges: as many cells as edges leave most of them free.
  explicit EdgeEndIndex(std::size_t edges) {
    std::size_t capacity = 16;
    while (capacity < edges) capacity *= 2;
    cells_.resize(capacity);
    entries_.reserve(edges);
  }

  void Add(int face, int edge, TklFacePolygonVertex* vertex, const TqmLineRec& line) {
    entries_.push_back({line, vertex, face, edge, -1, -1});
  }

  // Puts every entry in the cell of its reversed line's start.
  void PlaceAll() {
    // The keys of the entries ahead, kept from when their cells were asked for.
    Key ahead[ReadAheadSteps + 1];
    const std::size_t count = entries_.size();
    for (std::size_t at = 0; at < std::min(count, ReadAheadSteps); ++at) ahead[at % (ReadAheadSteps + 1)] = EndKey(at);
    for (std::size_t at = 0; at < count; ++at) {
      if (at + ReadAheadSteps < count) {
        const Key next = EndKey(at + ReadAheadSteps);
        ahead[(at + ReadAheadSteps) % (ReadAheadSteps + 1)] = next;
        ReadAhead(&cells_[Home(next)]);
      }
      // Which opposite is best does not depend on the order of a cell's
      // entries: each new one goes to the front.
      Cell& cell = CellFor(ahead[at % (ReadAheadSteps + 1)]);
      entries_[at].Next = cell.First;
      cell.First = static_cast<int>(at);
    }
  }

  const std::vector<Entry>& Entries() const { return entries_; }

  // For each entry, the first entry in model order, of another face, whose
  // reversed line equals its line; none when there is none.
  void FindOpposites() {
    for (std::size_t at = 0; at < entries_.size(); ++at) {
      if (at + ReadAheadSteps < entries_.size()) {
        ReadAhead(&cells_[Home(KeyOf(entries_[at + ReadAheadSteps].Line.StartPoint()))]);
      }
      const Entry* opposite = FindOpposite(entries_[at].Face, entries_[at].Line);
      entries_[at].Opposite = opposite ? static_cast<int>(opposite - entries_.data()) : -1;
    }
  }

 private:
  struct Key {
    std::int64_t X, Y, Z;
  };
  // A cell is known by a code of its key: keys that share a code share a
  // cell, whose entries are each compared in full all the same, so that
  // costs only time, and a cell takes sixteen bytes.
  struct Cell {
    std::uint64_t Code = 0;
    int First = -1;  // none: a free cell
  };

  // A point within the tolerance of the line's start lies in its cell or,
  // when the start is that near a border of it, across that border: only
  // those cells are looked at.
  const Entry* FindOpposite(int face, const TqmLineRec& line) const {
    const TqmPointRec start = line.StartPoint();
    const Key centre = KeyOf(start);
    const Reach x = ReachOf(start.X), y = ReachOf(start.Y), z = ReachOf(start.Z);
    const Entry* best = nullptr;
    for (int dx = x.Low; dx <= x.High; ++dx) {
      for (int dy = y.Low; dy <= y.High; ++dy) {
        for (int dz = z.Low; dz <= z.High; ++dz) {
          const Cell* cell = FindCell(Key{centre.X + dx, centre.Y + dy, centre.Z + dz});
          if (!cell) continue;
          for (int at = cell->First; at >= 0; at = entries_[static_cast<std::size_t>(at)].Next) {
            const Entry& entry = entries_[static_cast<std::size_t>(at)];
            if (entry.Face == face || !entry.Line.Reversed().SameAs(line)) continue;
            if (!best || entry.Face < best->Face || (entry.Face == best->Face && entry.Edge < best->Edge)) {
              best = &entry;
            }
          }
        }
      }
    }
    return best;
  }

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
  std::size_t Home(std::uint64_t code) const { return static_cast<std::size_t>(code) & (cells_.size() - 1); }
  std::size_t Home(const Key& key) const { return Home(CodeOf(key)); }
  // The code's cell, or the free cell where it would go.
  std::size_t Place(std::uint64_t code) const {
    const std::size_t mask = cells_.size() - 1;
    std::size_t at = Home(code);
    while (cells_[at].First >= 0 && cells_[at].Code != code) at = (at + 1) & mask;
    return at;
  }
  // Where the entry's reversed line starts: the cell it is placed in.
  Key EndKey(std::size_t at) const { return KeyOf(entries_[at].Line.Reversed().StartPoint()); }
  // The key's cell, taken when it was free; the table doubles before it is
  // half full.
  Cell& CellFor(const Key& key) {
    const std::uint64_t code = CodeOf(key);
    std::size_t at = Place(code);
    if (cells_[at].First < 0) {
      if ((used_ + 1) * 2 > cells_.size()) {
        Grow();
        at = Place(code);
      }
      ++used_;
      cells_[at].Code = code;
    }
    return cells_[at];
  }
  void Grow() {
    std::vector<Cell> old(cells_.size() * 2);
    old.swap(cells_);
    for (const Cell& cell : old) {
      if (cell.First >= 0) cells_[Place(cell.Code)] = cell;
    }
  }
  const Cell* FindCell(const Key& key) const {
    const Cell& cell = cells_[Place(CodeOf(key))];
    return cell.First >= 0 ? &cell : nullptr;
  }

  std::vector<Entry> entries_;
  std::vector<Cell> cells_;
  std::size_t used_ = 0;  // cells taken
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
  std::size_t edges = 0;
  for (int f = 0; f < FaceCount(); ++f) edges += static_cast<std::size_t>(std::max(Face(f)->EdgeCount(), 0));
  EdgeEndIndex index(edges);
  for (int f = 0; f < FaceCount(); ++f) {
    const TklFacePolygon* face = Face(f);
    for (int k = 0; k < face->EdgeCount(); ++k) index.Add(f, k, face->FaceVertex(k), face->EdgeLine(k));
  }
  index.PlaceAll();
  // Finding changes nothing, so every opposite is found first; the edges
  // are then linked in model order as LinkEdge links them, each partner
  // asked for some steps ahead.
  index.FindOpposites();
  const std::vector<EdgeEndIndex::Entry>& entries = index.Entries();
  for (std::size_t at = 0; at < entries.size(); ++at) {
    if (at + ReadAheadSteps < entries.size() && entries[at + ReadAheadSteps].Opposite >= 0) {
      ReadAhead(entries[static_cast<std::size_t>(entries[at + ReadAheadSteps].Opposite)].Vertex);
    }
    if (entries[at].Opposite < 0) continue;
    TklFacePolygonVertex* vertex = entries[at].Vertex;
    TklFacePolygonVertex* partner = entries[static_cast<std::size_t>(entries[at].Opposite)].Vertex;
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
