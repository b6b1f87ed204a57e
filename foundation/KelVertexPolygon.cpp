/*
 * Implements vertices that know their polygon, and the polygon that owns them through raw
 * pointers. The two sides stay in step through the listed_ flag: adding a vertex sets it, and
 * whichever side ends the membership clears it, so a vertex is taken out of the list once. While
 * the polygon frees its vertices, front_ marks how many leading entries are already gone, and code
 * that touches the array directly has to count from there. Copying goes through NewInstance and
 * then Assign, which keeps the class of the object copied.
 */
#include "foundation/KelVertexPolygon.h"

#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelText.h"

#include <algorithm>

namespace {

struct VertexTexts {
  TklText* Point = nullptr;
  TklText* Radius = nullptr;
};

VertexTexts& Texts() {
  static VertexTexts texts;
  return texts;
}

// Covers the time before RegisterTexts and after ForgetTexts, when the pointers are null.
std::string TextOr(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

// ---- TklPolygonVertex

void TklPolygonVertex::RegisterTexts() {
  Texts().Point = CurrentTextClass::CreateText("POINT_STR", "Point");
  Texts().Radius = CurrentTextClass::CreateText("RADIUS_STR", "Radius");
}

// The text layer frees the texts it made.
void TklPolygonVertex::ForgetTexts() { Texts() = {}; }

std::string TklPolygonVertex::PointText() { return TextOr(Texts().Point, "Point"); }

std::string TklPolygonVertex::RadiusText() { return TextOr(Texts().Radius, "Radius"); }

std::unique_ptr<TklPolygonVertex> TklPolygonVertex::Clone() const {
  // NewInstance is virtual, so the copy has this object's class as long as each subclass overrides
  // it; Assign of a radius vertex depends on that, since it checks the other's class.
  std::unique_ptr<TklPolygonVertex> copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TklPolygonVertex::Assign(const TklPolygonVertex& other) {
  point_ = other.point_;
  PointChanged();
}

void TklPolygonVertex::SetPoint(const TqmPointRec& point) {
  point_ = point;
  PointChanged();
}

TklPolygonVertex::~TklPolygonVertex() {
  // Destroyed outright (not through a release), its end is announced only
  // after this: it leaves the list here.
  if (listed_ && polygon_) polygon_->Forget(this);
}

void TklPolygonVertex::SignalDestroyed(TklSIGArgs* callerArgs) {
  // Leaving the list before the announcement means that handlers no longer find this vertex in the
  // polygon. Forget clears listed_, so the destructor does not repeat the removal.
  if (listed_ && polygon_) polygon_->Forget(this);
  TklEventObject::SignalDestroyed(callerArgs);
}

// polygon_ stays set after the vertex has left the list, so membership is decided by the search,
// which then gives -1.
int TklPolygonVertex::IndexInPolygon() const { return polygon_ ? polygon_->IndexOfVertex(this) : -1; }

void TklPolygonVertex::ScaleAbout(const TqmPointRec& centre, double factor) {
  // Scales the offset from the centre and adds it back: centre X 1, point X 3 and factor 2 give 1
  // + 2 * 2 = 5. A factor of 1 leaves the point in place and 0 puts it on the centre.
  point_ = centre.Plus(centre.VectorTo(point_).Scaled(factor));
  PointChanged();
}

void TklPolygonVertex::Transform(const TqmMatrixRec& matrix) {
  point_ = matrix.TransformPoint(point_);
  PointChanged();
}

void TklPolygonVertex::WriteReport(TklStream& stream) const {
  stream.WriteLabelledPoint(PointText() + ":", point_, false);
}

// ---- TklRadiusPolygonVertex

void TklRadiusPolygonVertex::Assign(const TklPolygonVertex& other) {
  AssignRadiusVertex(*CheckedCast<const TklRadiusPolygonVertex>(&other));
}

void TklRadiusPolygonVertex::AssignRadiusVertex(const TklRadiusPolygonVertex& other) {
  TklPolygonVertex::Assign(other);
  radius_ = other.radius_;
}

void TklRadiusPolygonVertex::ScaleAbout(const TqmPointRec& centre, double factor) {
  // The base call runs PointChanged before the radius is scaled, so an override of PointChanged
  // still reads the old radius here.
  TklPolygonVertex::ScaleAbout(centre, factor);
  radius_ *= factor;
}

void TklRadiusPolygonVertex::WriteReport(TklStream& stream) const {
  TklPolygonVertex::WriteReport(stream);
  stream.WriteLabelledFloat(RadiusText() + ": ", false, radius_);
}

// ---- TklVertexPolygon

TklVertexPolygon::TklVertexPolygon() = default;

// Frees without VerticesChanged: in a destructor a virtual call would no longer reach a subclass's
// override.
TklVertexPolygon::~TklVertexPolygon() { FreeVertices(); }

void TklVertexPolygon::FreeVertices() {
  // The entries taken stay until the walk ends (also by an error of a
  // destroyed handler, which passes on and leaves the rest listed).
  struct SettleAtEnd {
    TklVertexPolygon& polygon;
    ~SettleAtEnd() {
      // Drops all taken entries in one erase instead of shifting the array for each vertex. If the
      // second of three frees throws, front_ is 2, so two entries go and the third stays listed
      // and owned.
      polygon.vertices_.erase(polygon.vertices_.begin(),
                              polygon.vertices_.begin() + static_cast<std::ptrdiff_t>(polygon.front_));
      polygon.front_ = 0;
    }
  } settleAtEnd{*this};
  // The size is read again on each pass because handlers run during the free and may shorten or
  // extend the list.
  while (front_ < vertices_.size()) {
    TklPolygonVertex* vertex = vertices_[front_++];
    // Cleared before the free so that the dying vertex does not call Forget for an entry already
    // passed.
    vertex->listed_ = false;
    TklEventObject::FreeIfAssigned(vertex);
  }
}

void TklVertexPolygon::Forget(TklPolygonVertex* vertex) {
  vertex->listed_ = false;
  // The search starts at front_, so entries FreeVertices has taken are not shifted and its
  // position in the array stays valid.
  vertices_.erase(std::remove(vertices_.begin() + static_cast<std::ptrdiff_t>(front_), vertices_.end(), vertex),
                  vertices_.end());
}

std::unique_ptr<TklVertexPolygon> TklVertexPolygon::Clone() const {
  std::unique_ptr<TklVertexPolygon> copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TklVertexPolygon::Assign(const TklVertexPolygon& other) {
  const int n = other.VertexCount();
  // Surplus vertices go from the back, so the indexes still to be freed do not move: going from 5
  // to 3 frees 4, then 3.
  for (int i = VertexCount() - 1; i >= n; --i) FreeVertexAt(i);
  for (int i = 0; i < n; ++i) {
    // Vertex wraps its index, so without this test an index equal to the count would overwrite the
    // first vertex instead of adding one.
    if (i < VertexCount()) {
      Vertex(i)->Assign(*other.Vertex(i));
    } else {
      AddVertex(other.Vertex(i)->Clone());
    }
  }
}

std::string TklVertexPolygon::ReportText() const {
  return CaptureText([this](TklStream& stream) { WriteReport(stream); });
}

std::string TklVertexPolygon::CaptureText(const std::function<void(TklStream&)>& writer) {
  TklStringStream stream;
  writer(stream);
  return stream.Text();
}

void TklVertexPolygon::WriteReport(TklStream& stream) const {
  stream.NewLine();
  stream.WriteLabelledInteger("Count:", VertexCount(), false);
  for (int i = 0; i < VertexCount(); ++i) {
    stream.NewLine();
    Vertex(i)->WriteReport(stream);
  }
}

void TklVertexPolygon::ClearVertices() {
  FreeVertices();
  VerticesChanged();
}

int TklVertexPolygon::WrapIndex(int index) const {
  // An empty polygon would otherwise ask for the range 0 to -1. With four vertices, -1 becomes 3
  // and 4 becomes 0.
  if (VertexCount() == 0) return -1;
  return WrapIntoRange(index, 0, VertexCount() - 1);
}

void TklVertexPolygon::ReserveVertices(int count) {
  // Taken entries still occupy the array during FreeVertices, so they are added to the room
  // requested.
  if (count > 0) vertices_.reserve(front_ + static_cast<std::size_t>(count));
}

// The vertex must not be null, as it is written to at once. Its index is fixed before
// VerticesChanged, whose override may alter the list.
int TklVertexPolygon::AddVertex(std::unique_ptr<TklPolygonVertex> vertex) {
  TklPolygonVertex* added = vertex.release();
  vertices_.push_back(added);
  const int index = VertexCount() - 1;
  added->listed_ = true;
  added->SetPolygon(this);
  VerticesChanged();
  return index;
}

bool TklVertexPolygon::ContainsVertex(const TklPolygonVertex* vertex) const { return IndexOfVertex(vertex) >= 0; }

// Compares pointers without reading the vertex; the result counts from front_, matching what
// Vertex accepts.
int TklVertexPolygon::IndexOfVertex(const TklPolygonVertex* vertex) const {
  const auto begin = vertices_.begin() + static_cast<std::ptrdiff_t>(front_);
  const auto found = std::find(begin, vertices_.end(), vertex);
  return found == vertices_.end() ? -1 : static_cast<int>(found - begin);
}

void TklVertexPolygon::FreeVertexAt(int index) {
  // Indexes do not wrap here, unlike in Vertex: -1 throws instead of freeing the last vertex.
  if (index < 0 || index >= VertexCount()) throw EklListIndexError(index);
  const auto at = vertices_.begin() + static_cast<std::ptrdiff_t>(front_) + index;
  TklPolygonVertex* vertex = *at;
  // The entry goes before the vertex is freed, so handlers run by the free see a list without it.
  // VerticesChanged is not called.
  vertices_.erase(at);
  vertex->listed_ = false;
  TklEventObject::FreeIfAssigned(vertex);
}

void TklVertexPolygon::Transform(const TqmMatrixRec& matrix) {
  for (int i = 0; i < VertexCount(); ++i) Vertex(i)->Transform(matrix);
}

void TklVertexPolygon::ScaleAbout(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < VertexCount(); ++i) Vertex(i)->ScaleAbout(centre, factor);
}

void TklVertexPolygon::ReverseVertices() { ReverseKeepingFirst(); }

void TklVertexPolygon::ReverseKeepingFirst() {
  // The whole list reversed, then its new last vertex (the old first) moved
  // to the front: the first stays and the others are reversed.
  if (VertexCount() < 1) return;
  // Reversing from the second entry gives the same order in one step: A B C D becomes A D C B,
  // where ReverseList gives D C B A. The count test above keeps the start from passing the end of
  // an empty list.
  std::reverse(vertices_.begin() + static_cast<std::ptrdiff_t>(front_) + 1, vertices_.end());
}

void TklVertexPolygon::ReverseList() {
  std::reverse(vertices_.begin() + static_cast<std::ptrdiff_t>(front_), vertices_.end());
}
