/*
 * Models an oval as an arc polygon of two vertices, the end circles, joined by two arc bridges,
 * the sides. The setters store their values and call Update, which writes them into the polygon,
 * has both bridges solved and reads the radii back. The stored radii can therefore differ from the
 * ones that were set.
 */
#include "model/KelOval.h"


TklOval::TklOval() : polygon_(std::make_unique<TklArcPolygon>()) {
  // Two placeholder vertices, because Rebuild changes vertices 0 and 1 in place and adds none.
  polygon_->AddVertexXYZ(0, 0, 0, 0);
  polygon_->AddVertexXYZ(0, 0, 0, 0);
}

std::unique_ptr<TklOval> TklOval::CreateWithRadii(double r1, double r2, double length, double s1, double s2) {
  auto oval = std::make_unique<TklOval>();
  oval->SetValues(r1, r2, length, s1, s2);
  return oval;
}

std::unique_ptr<TklOval> TklOval::CreateSymmetric(double r, double length, double s) {
  auto oval = std::make_unique<TklOval>();
  oval->symmetric_ = 1;
  oval->SetValues(r, r, length, s, s);
  return oval;
}

double TklOval::EndRadius(int index) const { return index == 1 ? r1_ : index == 2 ? r2_ : 0; }

void TklOval::SetEndRadius(int index, double value) {
  if (index != 1 && index != 2) return;
  (index == 1 ? r1_ : r2_) = value;
  // In a symmetric oval either index sets both ends.
  if (IsSymmetric()) r1_ = r2_ = value;
  Update();
}

double TklOval::SideRadius(int index) const { return index == 1 ? s1_ : index == 2 ? s2_ : 0; }

void TklOval::SetSideRadius(int index, double value) {
  if (index != 1 && index != 2) return;
  (index == 1 ? s1_ : s2_) = value;
  if (IsSymmetric()) s1_ = s2_ = value;
  Update();
}

void TklOval::SetLength(double value) {
  length_ = value;
  Update();
}

void TklOval::SetSymmetric(std::uint8_t symmetric) {
  symmetric_ = symmetric;
  if (symmetric_ != 0) {
    r2_ = r1_;
    s2_ = s1_;
  }
  Update();
}

void TklOval::SetValues(double r1, double r2, double length, double s1, double s2) {
  r1_ = r1;
  r2_ = r2;
  length_ = length;
  s1_ = s1;
  s2_ = s2;
  if (IsSymmetric()) {
    r2_ = r1_;
    s2_ = s1_;
  }
  Update();
}

void TklOval::Scale(double factor) {
  length_ *= factor;
  r1_ *= factor;
  r2_ *= factor;
  s1_ *= factor;
  s2_ *= factor;
  Update();
}

void TklOval::Update() {
  Rebuild();
  ReadBack();
}

void TklOval::Rebuild() {
  Vertex(0)->SetPoint(EndCentre1());
  Vertex(0)->SetRadius(r1_);
  Vertex(1)->SetPoint(EndCentre2());
  Vertex(1)->SetRadius(r2_);
  for (int i = 0; i < 2; ++i) {
    TklRadiusPolygonVertex* arc = Bridge(i)->ArcVertex();
    if (!arc) continue;
    arc->SetPoint(OriginPoint);
    arc->SetRadius(i == 0 ? s1_ : s2_);
  }
  // The end circles must be in place by now, as each bridge is solved against both of them.
  polygon_->RecomputeBridge(0);
  polygon_->RecomputeBridge(1);
}

void TklOval::ReadBack() {
  r1_ = Vertex(0)->Radius();
  r2_ = Vertex(1)->Radius();
  // The solver may have brought a side radius into the range where an arc touching both circles
  // exists, so the bridge's value replaces the requested one.
  s1_ = Bridge(0)->ArcRadius();
  s2_ = Bridge(1)->ArcRadius();
}

void TklOval::Assign(const TklOval& other) {
  polygon_->AssignFrom(*other.polygon_);
  symmetric_ = other.symmetric_;
  length_ = other.length_;
  r1_ = other.r1_;
  r2_ = other.r2_;
  s1_ = other.s1_;
  s2_ = other.s2_;
}

TklArcBridge* TklOval::Bridge(int index) const { return polygon_->ArcBridge(index); }

TqmArcRec TklOval::ElementArc(int index) const {
  // Ends and sides alternate: index 0 is the first end, 1 the first side, 2 the second end and 3
  // the second side. Index 3 is odd and 3 / 2 gives 1, hence the arc of bridge 1.
  return index % 2 == 0 ? polygon_->VertexArc(index / 2) : polygon_->BridgeArc(index / 2);
}
