#include "foundation/KelVertexPolygon.h"

#include "foundation/KelCollection.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelText.h"

namespace {

struct VertexTexts {
  TklText* Point = nullptr;
  TklText* Radius = nullptr;
};

VertexTexts& Texts() {
  static VertexTexts texts;
  return texts;
}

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

int TklPolygonVertex::IndexInPolygon() const { return polygon_ ? polygon_->IndexOfVertex(this) : -1; }

void TklPolygonVertex::ScaleAbout(const TqmPointRec& centre, double factor) {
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
  const auto* radiusVertex = CheckedCast<const TklRadiusPolygonVertex>(&other);
  TklPolygonVertex::Assign(other);
  radius_ = radiusVertex->radius_;
}

void TklRadiusPolygonVertex::ScaleAbout(const TqmPointRec& centre, double factor) {
  TklPolygonVertex::ScaleAbout(centre, factor);
  radius_ *= factor;
}

void TklRadiusPolygonVertex::WriteReport(TklStream& stream) const {
  TklPolygonVertex::WriteReport(stream);
  stream.WriteLabelledFloat(RadiusText() + ": ", false, radius_);
}

// ---- TklVertexPolygon

TklVertexPolygon::TklVertexPolygon() : vertices_(std::make_unique<TklCollection>(typeid(TklPolygonVertex))) {}

TklVertexPolygon::~TklVertexPolygon() { vertices_->FreeItems(); }

std::unique_ptr<TklVertexPolygon> TklVertexPolygon::Clone() const {
  std::unique_ptr<TklVertexPolygon> copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TklVertexPolygon::Assign(const TklVertexPolygon& other) {
  const int n = other.VertexCount();
  for (int i = VertexCount() - 1; i >= n; --i) FreeVertexAt(i);
  for (int i = 0; i < n; ++i) {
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
  vertices_->FreeItems();
  VerticesChanged();
}

int TklVertexPolygon::WrapIndex(int index) const {
  if (VertexCount() == 0) return -1;
  return WrapIntoRange(index, 0, VertexCount() - 1);
}

int TklVertexPolygon::VertexCount() const { return vertices_->Count(); }

TklPolygonVertex* TklVertexPolygon::Vertex(int index) const {
  const int i = WrapIndex(index);
  return i < 0 ? nullptr : vertices_->ItemAs<TklPolygonVertex>(i);
}

int TklVertexPolygon::AddVertex(std::unique_ptr<TklPolygonVertex> vertex) {
  TklPolygonVertex* added = vertex.release();
  const int index = vertices_->Add(added);
  added->SetPolygon(this);
  VerticesChanged();
  return index;
}

bool TklVertexPolygon::ContainsVertex(const TklPolygonVertex* vertex) const { return vertices_->Contains(vertex); }

int TklVertexPolygon::IndexOfVertex(const TklPolygonVertex* vertex) const { return vertices_->IndexOf(vertex); }

void TklVertexPolygon::FreeVertexAt(int index) {
  TklEventObject::FreeIfAssigned(static_cast<TklPolygonVertex*>(vertices_->ExtractAt(index)));
}

void TklVertexPolygon::Transform(const TqmMatrixRec& matrix) {
  for (int i = 0; i < VertexCount(); ++i) Vertex(i)->Transform(matrix);
}

void TklVertexPolygon::ScaleAbout(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < VertexCount(); ++i) Vertex(i)->ScaleAbout(centre, factor);
}

void TklVertexPolygon::ReverseVertices() { ReverseKeepingFirst(); }

void TklVertexPolygon::ReverseKeepingFirst() {
  if (VertexCount() < 1) return;
  vertices_->Reverse();
  vertices_->InsertAt(0, vertices_->ExtractAt(VertexCount() - 1));
}

void TklVertexPolygon::ReverseList() { vertices_->Reverse(); }
