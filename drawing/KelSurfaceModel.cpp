#include "drawing/KelSurfaceModel.h"

#include "drawing/KelSMCrossings.h"
#include "foundation/KelAddressMap.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Edges found by where they end, in cells far wider than the tolerance, so
// that an edge's opposite is looked up among a handful of neighbours. The
// cells are one flat table sized for every edge at the start, and a cell's
// edges a chain through the entries: nothing is allocated per edge or cell.
class EdgeEndIndex {
 public:
  struct Entry {
    int Face;
    int Edge;
    TqmLineRec Reversed;
    int Next;  // the cell's next entry; -1 at its end
  };

  explicit EdgeEndIndex(std::size_t edges) {
    std::size_t capacity = 16;
    while (capacity < edges * 2) capacity *= 2;
    cells_.resize(capacity);
    entries_.reserve(edges);
  }

  void Add(int face, int edge, const TqmLineRec& line) {
    const TqmLineRec reversed = line.Reversed();
    const int at = static_cast<int>(entries_.size());
    entries_.push_back({face, edge, reversed, -1});
    if (entries_.size() * 2 > cells_.size()) Grow();
    Cell& cell = CellFor(KeyOf(reversed.StartPoint()));
    if (cell.First < 0) {
      cell.First = at;
    } else {
      entries_[static_cast<std::size_t>(cell.Last)].Next = at;
    }
    cell.Last = at;
  }

  // The first entry in model order, of another face, whose reversed line
  // equals the line; none when there is none.
  const Entry* FindOpposite(int face, const TqmLineRec& line) const {
    const Key centre = KeyOf(line.StartPoint());
    const Entry* best = nullptr;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const Cell* cell = FindCell(Key{centre.X + dx, centre.Y + dy, centre.Z + dz});
          if (!cell) continue;
          for (int at = cell->First; at >= 0; at = entries_[static_cast<std::size_t>(at)].Next) {
            const Entry& entry = entries_[static_cast<std::size_t>(at)];
            if (entry.Face == face || !entry.Reversed.SameAs(line)) continue;
            if (!best || entry.Face < best->Face || (entry.Face == best->Face && entry.Edge < best->Edge)) {
              best = &entry;
            }
          }
        }
      }
    }
    return best;
  }

 private:
  struct Key {
    std::int64_t X, Y, Z;
    bool operator==(const Key&) const = default;
  };
  struct Cell {
    Key At{0, 0, 0};
    int First = -1;  // none: a free cell
    int Last = -1;
  };
  static std::size_t HashOf(const Key& k) {
    return std::hash<std::int64_t>()(k.X) ^ (std::hash<std::int64_t>()(k.Y) * 31) ^
           (std::hash<std::int64_t>()(k.Z) * 1000003);
  }
  static constexpr double CellSize = 1e-6;
  static Key KeyOf(const TqmPointRec& p) {
    return {static_cast<std::int64_t>(std::floor(p.X / CellSize)), static_cast<std::int64_t>(std::floor(p.Y / CellSize)),
            static_cast<std::int64_t>(std::floor(p.Z / CellSize))};
  }
  // The key's cell, or the free cell where it would go.
  std::size_t Place(const Key& key) const {
    const std::size_t mask = cells_.size() - 1;
    std::size_t at = (HashOf(key) * 0x9e3779b97f4a7c15ULL >> 17) & mask;
    while (cells_[at].First >= 0 && !(cells_[at].At == key)) at = (at + 1) & mask;
    return at;
  }
  Cell& CellFor(const Key& key) {
    Cell& cell = cells_[Place(key)];
    if (cell.First < 0) cell.At = key;
    return cell;
  }
  const Cell* FindCell(const Key& key) const {
    const Cell& cell = cells_[Place(key)];
    return cell.First >= 0 ? &cell : nullptr;
  }
  void Grow() {
    std::vector<Cell> old(cells_.size() * 2);
    old.swap(cells_);
    for (const Cell& cell : old) {
      if (cell.First >= 0) cells_[Place(cell.At)] = cell;
    }
  }

  std::vector<Entry> entries_;
  std::vector<Cell> cells_;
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
  TklAddressMap<TklFacePolygonVertex*> copies;
  copies.Reserve(vertexCount);
  struct Copied {
    TklFacePolygonVertex* Copy;
    TklFacePolygonVertex* Partner;  // the original's
  };
  std::vector<Copied> copied;
  copied.reserve(vertexCount);
  for (int i = 0; i < other.FaceCount(); ++i) {
    const TklFacePolygon* face = other.Face(i);
    TklFacePolygon* copy = AddFace(face->CloneUnlinked());
    for (int j = 0; j < face->VertexCount(); ++j) {
      TklFacePolygonVertex* original = face->FaceVertex(j);
      TklFacePolygonVertex* vertexCopy = copy->FaceVertex(j);
      copies.Insert(original, vertexCopy);
      copied.push_back({vertexCopy, original->Partner()});
    }
  }
  // A partner within the other moves to its copy; one outside stays, as
  // the one-way link a linked copy of the face keeps.
  for (const Copied& vertex : copied) {
    if (!vertex.Partner) continue;
    TklFacePolygonVertex* const* found = copies.Find(vertex.Partner);
    if (!found) {
      vertex.Copy->SetPartner(vertex.Partner);
      continue;
    }
    vertex.Copy->SetPartner(*found);
    vertex.Copy->PartnerChangedHook(vertex.Partner, *found);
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
    for (int k = 0; k < face->EdgeCount(); ++k) index.Add(f, k, face->EdgeLine(k));
  }
  for (int f = 0; f < FaceCount(); ++f) {
    TklFacePolygon* face = Face(f);
    for (int j = 0; j < face->EdgeCount(); ++j) {
      const EdgeEndIndex::Entry* opposite = index.FindOpposite(f, face->EdgeLine(j));
      if (opposite) face->LinkEdge(j, Face(opposite->Face), opposite->Edge);
    }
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
