/*
 * Describes ducts whose section may change from one end to the other, and answers questions about
 * the surface points and directions of such a duct. The base class keeps the axis, a diameter for
 * either end and the section kind; the derived class adds the side count and an end record per
 * end, from which flat sides and rounded corners follow. Direction queries go through pieces that
 * are made on first request and kept under a mutex. A change warns the part's readers and frees
 * those pieces, so the next query builds them from the new values. Start fills the shared names
 * and the default diameter, and Stop clears them again.
 */
#include "engine/KestConduit.h"

#include "engine/KestConstants.h"
#include "foundation/KelDistance.h"
#include "foundation/KelException.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"
#include "foundation/KelText.h"
#include "model/KelClassTags.h"
#include "model/KestPart.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Shared by all conduits. The pointers are nil before Start and after Stop, so their readers test
// them first.
struct ConduitModule {
  std::array<TklText*, kSectionKindCount> KindNames{};
  TklFloatGlobalVariable* DefaultDiameter = nullptr;
};

ConduitModule& Module() {
  static ConduitModule module;
  return module;
}

TqmVectorRec UnitFromTo(const TqmXYZArray& a, const TqmXYZArray& b) {
  const TqmXYZArray u = UnitDirectionXYZ(a, b);
  return TqmVectorRec{u[0], u[1], u[2], 0};
}

// The point at the radius from Base round the piece's axis. The transform
// turns its base along with the radius, so the radius is turned about the
// origin and then put at Base: a part that does not start at the origin
// gets its points on its own surface.
TqmXYZArray ConduitPointAbout(const TklMDLSplitConduit& piece, const TqmEulerTransformRec& f, const TqmXYZArray& base,
                              double angle, double radius) {
  // Passing a zero base makes the result a pure offset, which the return line can add to the real
  // base without the transform touching that base.
  const TqmXYZArray r = piece.RadialPoint(f, {0, 0, 0}, angle, radius);
  return {base[0] + r[0], base[1] + r[1], base[2] + r[2]};
}

}  // namespace

// ---- TklMDLMorphConduit

TklMDLMorphConduit::TklMDLMorphConduit() : endAngle_(2 * kPi), angleStep_(kPi / 12) {
  // A new conduit spans a full turn in steps of 15 degrees, which gives 24 steps round the
  // section.
  axis_.MakeZero();
  diameter_ = {DefaultDiameter(), DefaultDiameter()};
  matchLink_.Init();
}

// Delegating to the default constructor first means that a conduit made with noCopy still has
// valid defaults in place of unset fields.
TklMDLMorphConduit::TklMDLMorphConduit(const TklMDLMorphConduit& source, bool noCopy) : TklMDLMorphConduit() {
  if (!noCopy) TklMDLMorphConduit::Assign(source);
}

// The angle is measured from the middle of the flat side, which lies at distance (depth + corner)
// / 2 and is span wide. The returned parameter is scaled so that the side's edges fall at plus and
// minus 45 degrees, whatever the proportions. With depth 100, corner 100 and span 200, the
// distance is 100; an angle of 45 degrees reaches the edge with radius 141.4 and parameter 45
// degrees.
double TklMDLMorphConduit::PlaneFacePoint(double angle, double depth, double span, double corner,
                                          double& radius) const {
  const double distance = (depth + corner) / 2;
  // A side without width has just its middle point; this also keeps the span out of the division
  // below.
  if (SameFloat(span, 0.0)) {
    radius = distance;
    return 0.0;
  }
  radius = distance / std::cos(angle);
  return std::atan(std::tan(angle) * (depth + corner) / span);
}

// Finds where the ray at the angle meets the corner arc, whose centre is at (depth / 2, span / 2)
// and whose radius is corner / 2. The result is the angle on the arc itself, not the one seen from
// the section's centre. With depth, span and corner all 100, a ray at 45 degrees meets the arc at
// t = 45 degrees and radius 120.7.
double TklMDLMorphConduit::CornerPoint(double angle, double depth, double span, double corner, double& radius) const {
  const double r = corner / 2;
  double t1 = 0.0;
  double t2 = 0.0;
  const bool found = SolveSinCosEquation(r * std::cos(angle), -r * std::sin(angle),
                                         span / 2 * std::cos(angle) - depth / 2 * std::sin(angle), 0.0, t1, t2);
  // The ray's line can cut the full circle twice; the wanted root is on the quarter from 0 to 90
  // degrees. Without such a root t stays 0, and the radius is that of the arc's first point.
  auto inQuarter = [](double t) { return FloatGreaterOrEqual(t, 0.0) && FloatLessOrEqual(t, kPi / 2); };
  double t = 0.0;
  if (found && inQuarter(t1)) t = t1;
  else if (found && inQuarter(t2)) t = t2;
  radius = std::hypot(depth / 2 + r * std::cos(t), span / 2 + r * std::sin(t));
  return t;
}

// Clearing the flag invalidates as well. The setters call this before they write their field, so
// readers are warned while the old value still stands.
void TklMDLMorphConduit::SetChanged(bool flag) {
  changed_ = flag ? 1 : 0;
  Invalidate();
}

// The axis and the match link carry flags of their own, so changed_ alone does not tell whether
// the conduit was altered.
bool TklMDLMorphConduit::IsChanged() const { return changed_ != 0 || axis_.IsModified() || matchLink_.IsChangedFlag(); }

void TklMDLMorphConduit::SetAllChanged(bool flag) {
  SetChanged(flag);
  axis_.SetModified(flag);
  matchLink_.SetChangedFlag(flag);
  Invalidate();
}

void TklMDLMorphConduit::SetSectionKind(std::uint8_t kind) {
  SetChanged(true);
  sectionKind_ = kind;
}

void TklMDLMorphConduit::SetDiameter(int end, double value) {
  SetChanged(true);
  diameter_[EndIndex(end)] = value;
}

void TklMDLMorphConduit::SetStartAngle(double angle) {
  SetChanged(true);
  startAngle_ = angle;
}

void TklMDLMorphConduit::SetEndAngle(double angle) {
  SetChanged(true);
  endAngle_ = angle;
}

void TklMDLMorphConduit::SetAngleStep(double step) {
  SetChanged(true);
  angleStep_ = step;
}

// The offset is kept by the axis, not by the conduit, and so travels with it when the axis is
// assigned.
void TklMDLMorphConduit::SetAngleOffset(double angle) {
  SetChanged(true);
  axis_.SetAngleOffset(angle);
  Invalidate();
}

// This and the three axis setters below leave changed_ alone: after them IsChanged depends on the
// flag that the axis carries.
void TklMDLMorphConduit::SetAxis(const TqmAxisRec& axis) {
  Invalidate();
  axis_ = axis;
}

void TklMDLMorphConduit::SetAxisPoints(const TqmXYZTriple& points) {
  Invalidate();
  axis_.SetPoints(points);
}

void TklMDLMorphConduit::SetAxisPoint(int index, const TqmXYZArray& point) {
  Invalidate();
  axis_.SetPoint(index, point);
}

void TklMDLMorphConduit::SetAxisCoordinate(int index, int axis, double value) {
  Invalidate();
  axis_.SetCoordinate(index, axis, value);
}

void TklMDLMorphConduit::SetMatchLink(const TqmMatchLinkRec& link) {
  SetChanged(true);
  matchLink_.Assign(link);
}

// Writes the fields directly and invalidates at the end. A class that has to warn readers before
// the first field changes must do so before calling this.
void TklMDLMorphConduit::Assign(const TklMDLMorphConduit& other) {
  changed_ = 1;
  axis_.Assign(other.axis_);
  startAngle_ = other.startAngle_;
  endAngle_ = other.endAngle_;
  angleStep_ = other.angleStep_;
  sectionKind_ = other.sectionKind_;
  diameter_ = other.diameter_;
  matchLink_.Assign(other.matchLink_);
  Invalidate();
}

// Diameters are compared exactly, without tolerance. Start angle, end angle and angle step are not
// compared, so conduits that differ just in these count as the same.
bool TklMDLMorphConduit::SameAs(const TklMDLMorphConduit& other) const {
  return axis_.SameAs(other.axis_) && diameter_ == other.diameter_ && sectionKind_ == other.sectionKind_ &&
         matchLink_.SameAs(other.matchLink_);
}

// Groups the section kinds: 1 circular, 2 regular, 3 adapter, 0 for the rest. BuildPiecesLocked
// chooses the piece class by family 2.
int TklMDLMorphConduit::KindFamily() const {
  if (IsCircularKind()) return 1;
  if (IsRegularKind()) return 2;
  if (IsAdapterKind()) return 3;
  return 0;
}

bool TklMDLMorphConduit::HasNoDiameters() const { return SameFloat(diameter_[0], 0.0) && SameFloat(diameter_[1], 0.0); }

// Both diameters grow with the axis: a factor of 2 turns 150 into 300. The sign of the factor is
// kept, so a negative one gives negative diameters.
void TklMDLMorphConduit::ScaleAbout(const TqmPointRec& centre, double factor) {
  SetChanged(true);
  TqmAxisRec scaled{};
  axis_.ScaledAbout(centre, scaled, factor);
  axis_ = scaled;
  diameter_[0] *= factor;
  diameter_[1] *= factor;
}

// Unlike Translate, this also marks the axis itself as modified, so IsChanged stays true until
// that flag is cleared too.
void TklMDLMorphConduit::MoveBy(const TqmVectorRec& v) {
  SetChanged(true);
  axis_.Translate(v);
  axis_.SetModified(true);
}

bool TklMDLMorphConduit::HasInvalidDiameter() const {
  const double limit = sectionKind_ == static_cast<std::uint8_t>(TklSectionKind::Root) ? TklDuctConstants::RootRadius()
                                                                                      : 0.0;
  // The test is written as a negated "both large enough" so that a diameter that is not a number,
  // for which every comparison fails, counts as invalid. A zero diameter passes for kinds other
  // than Root.
  return !(diameter_[0] >= limit && diameter_[1] >= limit);
}

void TklMDLMorphConduit::Translate(const TqmVectorRec& v) {
  SetChanged(true);
  axis_.Translate(v);
  Invalidate();
}

// The matrix acts on the axis alone; the diameters keep their values even when the matrix scales.
void TklMDLMorphConduit::Transform(const TqmMatrixRec& m) {
  SetChanged(true);
  TqmAxisRec moved{};
  axis_.TransformedBy(m, moved);
  axis_ = moved;
  Invalidate();
}

void TklMDLMorphConduit::ApplyEulerTransform(const TqmEulerTransformRec& f) {
  SetChanged(true);
  axis_.ApplyEulerTransform(f);
  Invalidate();
}

// Gives an empty string for a kind out of range, and for any kind while the names are not loaded.
std::string TklMDLMorphConduit::SectionKindName(int kind) {
  if (kind < 0 || kind >= kSectionKindCount) return {};
  const TklText* text = Module().KindNames[static_cast<std::size_t>(kind)];
  return text ? text->GetText() : std::string();
}

// The fallback equals the default that Start registers, so conduits made before Start get the same
// size as later ones under an untouched setting.
double TklMDLMorphConduit::DefaultDiameter() {
  return Module().DefaultDiameter ? Module().DefaultDiameter->Value() : 150.0;
}

void TklMDLMorphConduit::Start() {
  // A row's position is its section kind number, so the rows must keep the order of the kinds. The
  // two regular kinds have separate keys but the same default text.
  static constexpr std::array<std::array<const char*, 2>, kSectionKindCount> kNames{{
      {"CTRLINE_SECT_STR", "CTRLINE"},
      {"CYLINDER_SECT_STR", "CYLINDER"},
      {"CONE_SECT_STR", "CONE"},
      {"REGCYL_SECT_STR", "REGULAR"},
      {"REGCON_SECT_STR", "REGULAR"},
      {"RECTANGLE_SECT_STR", "RECTANGLE"},
      {"ADAPTER_SECT_STR", "ADAPTER"},
      {"IRREGULAR_SECT_STR", "IRREGULAR"},
      {"OVAL_SECT_STR", "OVAL"},
      {"ROOT_SECT_STR", "ROOT"},
  }};
  auto& module = Module();
  for (std::size_t k = 0; k < kNames.size(); ++k) module.KindNames[k] = CurrentTextClass::CreateText(kNames[k][0], kNames[k][1]);
  module.DefaultDiameter = TklFloatGlobalVariable::Create("Default_Diameter1", 150.0);
  for (std::int32_t tag = kBlockTag; tag <= 2260; ++tag) RegisterFieldTag(tag);
}

// The text layer and the settings manager free what they made.
void TklMDLMorphConduit::Stop() { Module() = {}; }

// ---- TklMDLMultiConduit

TklMDLMultiConduit::TklMDLMultiConduit() { endPair_.Init(); }

TklMDLMultiConduit::TklMDLMultiConduit(const TklMDLMultiConduit& source, bool noCopy) : TklMDLMultiConduit() {
  if (!noCopy) Assign(source);
}

TklMDLMultiConduit::~TklMDLMultiConduit() {
  // Its part is going: its design's readers were told as the part began to go.
  std::lock_guard lock(piecesMutex_);
  FreePiecesLocked();
}

// A conduit without a part has no readers to warn.
void TklMDLMultiConduit::TellReadersBeforeChange() const {
  if (part_ != nullptr) part_->TellReadersBeforeChange();
}

void TklMDLMultiConduit::Invalidate() {
  // Every change of the conduit frees its pieces first, or ends in doing
  // so; those that change fields before come through the other calls.
  TellReadersBeforeChange();
  // The lock is taken after the readers have been told, so whatever that call sets off does not
  // run with the pieces locked.
  std::lock_guard lock(piecesMutex_);
  FreePiecesLocked();
}

// The caller must hold piecesMutex_. Pointers that Piece handed out earlier dangle after this.
void TklMDLMultiConduit::FreePiecesLocked() {
  wholePiece_.reset();
  pieces_.clear();
}

// Readers are warned here because the base Assign overwrites fields before it invalidates. When
// the source is not a multi conduit, the name, side count and end records stay as they were.
void TklMDLMultiConduit::Assign(const TklMDLMorphConduit& other) {
  TellReadersBeforeChange();
  TklMDLMorphConduit::Assign(other);
  // A copy that lost the side count or end records would turn an adapter
  // into a broken section.
  if (const auto* multi = dynamic_cast<const TklMDLMultiConduit*>(&other)) {
    name_ = multi->name_;
    sideCount_ = multi->sideCount_;
    endPair_.Assign(multi->endPair_);
  }
  Invalidate();
}

// A conduit of another class is not the same even with equal base fields. Name and side count are
// not compared here.
bool TklMDLMultiConduit::SameAs(const TklMDLMorphConduit& other) const {
  const auto* multi = dynamic_cast<const TklMDLMultiConduit*>(&other);
  return multi && TklMDLMorphConduit::SameAs(other) && endPair_.SameAs(multi->endPair_);
}

// Half the angle that one of the equal sides covers: 30 degrees for six sides. Kinds numbered
// below 3 and conduits without sides give 0.
double TklMDLMultiConduit::HalfFaceAngle() const { return SectionKind() >= 3 && sideCount_ > 0 ? kPi / sideCount_ : 0.0; }

bool TklMDLMultiConduit::CopyStateFrom(const TklMDLMorphConduit& other) {
  TklMDLMorphConduit::CopyStateFrom(other);
  if (const auto* multi = dynamic_cast<const TklMDLMultiConduit*>(&other)) endPair_.CopyStateFrom(multi->endPair_);
  return true;
}

void TklMDLMultiConduit::SetName(const std::string& name) {
  SetChanged(true);
  name_ = name;
}

// The end records are left as they are; the pieces for the new count are made at the next request.
void TklMDLMultiConduit::SetSideCount(std::int32_t count) {
  SetChanged(true);
  sideCount_ = count;
}

void TklMDLMultiConduit::SetEndPair(const TqmEndPairRec& pair) {
  SetChanged(true);
  endPair_.Assign(pair);
}

void TklMDLMultiConduit::BuildPieces() {
  std::lock_guard lock(piecesMutex_);
  BuildPiecesLocked();
}

// The caller must hold piecesMutex_; Piece already does, which is why the locking is split off
// into BuildPieces.
void TklMDLMultiConduit::BuildPiecesLocked() {
  FreePiecesLocked();
  // The undivided piece is made for every conduit, split or not, and Piece takes its presence as
  // the sign that the pieces are built.
  wholePiece_ = std::make_unique<TklMDLConeConduit>(*this, 0);
  if (sideCount_ <= 0) return;
  pieces_.reserve(static_cast<std::size_t>(sideCount_));
  for (int i = 1; i <= sideCount_; ++i) {
    std::unique_ptr<TklMDLSplitConduit> piece;
    // A regular section has flat pieces all round. Otherwise odd numbers are flat sides and even
    // ones the corners between them: of eight pieces 1, 3, 5 and 7 are flat.
    if (KindFamily() == 2) piece = std::make_unique<TklMDLRegularPlaneConduit>(*this, i, sideCount_);
    else if (i % 2 == 1) piece = std::make_unique<TklMDLAdapterPlaneConduit>(*this, i, sideCount_);
    else piece = std::make_unique<TklMDLAdapterConeConduit>(*this, i);
    piece->Reshape(i);
    pieces_.push_back(std::move(piece));
  }
}

// The conduit keeps ownership, and the pointer is good until the next change. The lock covers
// building and lookup, not what the caller does with the piece afterwards.
TklMDLSplitConduit* TklMDLMultiConduit::Piece(int i) {
  std::lock_guard lock(piecesMutex_);
  if (!wholePiece_) BuildPiecesLocked();
  // Index 0 means the undivided conduit. Without sides any index gives it, so callers need not ask
  // first whether the conduit is split.
  if (i == 0 || sideCount_ == 0) return wholePiece_.get();
  if (i < 1 || static_cast<std::size_t>(i) > pieces_.size()) throw EklListIndexError(i);
  return pieces_[static_cast<std::size_t>(i) - 1].get();
}

bool TklMDLMultiConduit::PieceIsPlane(int i) { return Piece(i)->IsPlane(); }

double TklMDLMultiConduit::PieceRadialFactor(int i, double angle) { return Piece(i)->RadialFactor(angle); }

TqmEndProfileRec TklMDLMultiConduit::GetEndProfile(int end) const {
  // A section without sides is treated as all corner: the corner is the full diameter and there is
  // no extra width or height.
  if (sideCount_ < 1) return {Diameter(end), 0.0, 0.0, Diameter(end)};
  return {ProfileCorner(end), ProfileExtraWidth(end), ProfileExtraHeight(end), Diameter(end)};
}

// The diameter is worked out from the other values; profile.Diameter is not read. Width 30, height
// 40 and corner 50 give diameter 50 + 50 = 100 and corner ratio 0.5. The stations are then about
// -36.9, 36.9, 143.1, 216.9 and 323.1 degrees, the last being the first plus a full turn.
void TklMDLMultiConduit::SetEndProfile(int end, const TqmEndProfileRec& profile) {
  SetChanged(true);
  const double w = profile.ExtraWidth;
  const double h = profile.ExtraHeight;
  // c: the direction of the corner centre between the sides around 0 and
  // pi/2; e: its complement.
  const double c = PolarAngle(w, h);
  const double e = PolarAngle(h, w);
  const double diameter = std::sqrt(w * w + h * h) + profile.Corner;
  TqmEndRec& record = endPair_.End[EndIndex(end)];
  const std::array<double, 5> stations{-c, c, c + 2 * e, 2 * e + 3 * c, 3 * c + 4 * e};
  for (int j = 0; j < 5; ++j) record.SetStation(j, stations[static_cast<std::size_t>(j)]);
  StoreDiameter(end, diameter);
  // With a zero diameter the ratio would be undefined, so the record keeps its earlier one.
  if (diameter != 0.0) record.SetCornerRatio(profile.Corner / diameter);
}

void TklMDLMultiConduit::CollapseRoundAdapter() {
  TellReadersBeforeChange();
  // A corner ratio of 1 leaves no flat part. Both ends must be round; with one round end the
  // section is still a transition and keeps its pieces.
  if (IsAdapterKind() && SameFloat(endPair_.End[0].CornerRatio, 1.0) && SameFloat(endPair_.End[1].CornerRatio, 1.0)) {
    StoreSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cone));
    sideCount_ = 0;
    Invalidate();
  }
}

void TklMDLMultiConduit::MakeAdapter() {
  TellReadersBeforeChange();
  auto makeEnds = [this](double ratio) {
    for (TqmEndRec& record : endPair_.End) {
      record.SetCornerRatio(ratio);
      for (int j = 0; j < 5; ++j) {
        // Puts the stations at -45, 45, 135, 225 and 315 degrees, a square layout with equal width
        // and height.
        record.SetStation(j, j * kPi / 2 - kPi / 4);
        record.SetFactor(j, 1.0);
      }
    }
    endPair_.SetCornerCount(4);
    sideCount_ = 8;
    StoreSectionKind(static_cast<std::uint8_t>(TklSectionKind::Adapter));
  };
  // A four-sided regular section gets sharp corners (ratio 0), the others below get round ends
  // (ratio 1). The first call already sets the adapter kind and eight sides, so the second test
  // then fails and does not undo it. An adapter that has sides passes both tests unchanged.
  if (IsRegularKind() && sideCount_ == 4) makeEnds(0.0);
  if (IsCircularKind() || IsRegularKind() || sideCount_ == 0) makeEnds(1.0);
  Invalidate();
}

// Finds the piece that the angle falls on at one end, with the radius there and the parameter
// inside that piece. If no arc holds the angle, the starting values set here are returned, with
// radius 0.
void TklMDLMultiConduit::AdapterSectionPoint(int end, double angle, int& piece, double& radius,
                                             double& parameter) const {
  radius = 0.0;
  parameter = 0.0;
  piece = IsCircularKind() ? 0 : 1;
  const TqmEndProfileRec p = GetEndProfile(end);
  const double c = p.Corner;
  const double w = p.ExtraWidth;
  const double h = p.ExtraHeight;
  // v: where the side around angle 0 ends; bigC: half the angle of the side
  // around pi/2.
  const double v = PolarAngle(w / 2, h / 2 + c / 2);
  // With width, height and corner all 100, v and bigC are both 26.6 degrees, so corner 2 runs from
  // 26.6 to 63.4 degrees.
  const double bigC = PolarAngle(h / 2, w / 2 + c / 2);
  enum class Shape { Plane, Corner };
  struct Test {
    int Piece;
    double Base;
    double Low;
    double High;
    bool Skip;
    Shape Kind;
    bool Across;  // depth and span exchanged: the sides around pi/2
  };
  // Flat sides stand before corners, so an angle on a shared boundary goes to the flat side. A
  // side of zero angle is skipped, which leaves its direction to the adjoining corner.
  const std::array<Test, 8> tests{{
      {1, 0.0, -v, v, v == 0.0, Shape::Plane, false},
      {5, kPi, kPi - v, kPi + v, v == 0.0, Shape::Plane, false},
      {3, kPi / 2, kPi / 2 - bigC, kPi / 2 + bigC, bigC == 0.0, Shape::Plane, true},
      {7, 3 * kPi / 2, 3 * kPi / 2 - bigC, 3 * kPi / 2 + bigC, bigC == 0.0, Shape::Plane, true},
      {2, 0.0, v, kPi / 2 - bigC, false, Shape::Corner, false},
      {4, kPi / 2, kPi / 2 + bigC, kPi - v, false, Shape::Corner, true},
      {6, kPi, kPi + v, 3 * kPi / 2 - bigC, false, Shape::Corner, false},
      {8, 3 * kPi / 2, 3 * kPi / 2 + bigC, 2 * kPi - v, false, Shape::Corner, true},
  }};
  for (const Test& test : tests) {
    if (test.Skip) continue;
    // The arcs are written round their base and may start below zero: for side 1, 350 degrees has
    // to be read as -10 to fall between -v and v.
    const double x = NormalizeAngleNear(test.Base, angle);
    bool onBoundary = false;
    if (!AngleInArc(1, 1.0, x, test.Low, test.High, onBoundary)) continue;
    const double local = x - test.Base;
    const double depth = test.Across ? w : h;
    const double span = test.Across ? h : w;
    parameter = test.Kind == Shape::Plane ? PlaneFacePoint(local, depth, span, c, radius)
                                          : CornerPoint(local, depth, span, c, radius);
    piece = test.Piece;
    return;
  }
}

void TklMDLMultiConduit::GetSplit(bool& isSplit, std::int32_t& count) const {
  count = sideCount_;
  isSplit = sideCount_ != 0;
}

double TklMDLMultiConduit::ProfileExtraHeight(int end) const {
  if (sideCount_ < 1) return 0.0;
  const TqmEndRec& record = endPair_.End[EndIndex(end)];
  // Undoes SetEndProfile: (1 - ratio) * diameter is the distance to the corner centre, and station
  // 1 its direction. For ratio 0.5, diameter 100 and station 36.9 degrees this gives back height
  // 40, and the sine in ProfileExtraWidth gives width 30.
  return std::cos(record.Stations[1]) * (1 - record.CornerRatio) * Diameter(end);
}

double TklMDLMultiConduit::ProfileExtraWidth(int end) const {
  if (sideCount_ < 1) return 0.0;
  const TqmEndRec& record = endPair_.End[EndIndex(end)];
  return std::sin(record.Stations[1]) * (1 - record.CornerRatio) * Diameter(end);
}

double TklMDLMultiConduit::ProfileCorner(int end) const {
  if (sideCount_ < 1) return Diameter(end);
  return endPair_.End[EndIndex(end)].CornerRatio * Diameter(end);
}

// A piece of an adapter is degenerate when it has no size at both ends; one that vanishes at a
// single end still has a surface. For other kinds the index does not matter, just whether both
// diameters are zero.
bool TklMDLMultiConduit::PieceIsDegenerate(int i) const {
  if (!IsAdapterKind()) return HasNoDiameters();
  const TqmEndRec& a = endPair_.End[0];
  const TqmEndRec& b = endPair_.End[1];
  if (i % 2 != 0) {
    // Station 1 at 0 means no extra width, which removes sides 1 and 5; at 90 degrees there is no
    // extra height, which removes 3 and 7.
    const double x = (i == 3 || i == 7) ? kPi / 2 : 0.0;
    return SameFloat(a.Stations[1], x) && SameFloat(b.Stations[1], x);
  }
  return a.CornerRatio == 0.0 && b.CornerRatio == 0.0;
}

// Counts the pieces strictly between two others, going round in the direction of step. With 8
// pieces, from 7 to 2 upwards, the target becomes 10 and pieces 8 and 1 are visited. Degenerate
// pieces are left out unless countOdd or countEven asks for their parity.
int TklMDLMultiConduit::CountPiecesBetween(int from, int to, int step, int limit, bool countOdd, bool countEven,
                                           int& last) const {
  const int n = sideCount_;
  if (n < 1 || (step != 1 && step != -1)) return 0;
  to = WrapIntoRange(to, from, from + step * (n - 1));
  if (std::abs(to - from) <= 1) return 0;
  int count = 0;
  for (int p = from + step; p != to; p += step) {
    const int q = WrapIntoRange(p, 1, n);
    const bool odd = q % 2 != 0;
    if (!((countOdd && odd) || (countEven && !odd) || !PieceIsDegenerate(q))) continue;
    // Going over the limit ends the walk with limit + 1, and last then still names an earlier
    // piece. In an adapter last takes flat sides alone; it is not written when none is counted.
    if (++count > limit) return count;
    if (odd || !IsAdapterKind()) last = q;
  }
  return count;
}

// Mixes the two profiles linearly: f = 0 gives endA, f = 1 endB, and values outside that range
// extrapolate. A corner going from 0 to 100 is 25 at f = 0.25.
TqmEndProfileRec TklMDLMultiConduit::ProfileAtFraction(int endA, int endB, double f) const {
  const TqmEndProfileRec a = GetEndProfile(endA);
  const TqmEndProfileRec b = GetEndProfile(endB);
  auto mix = [f](double x, double y) { return x + (y - x) * f; };
  return {mix(a.Corner, b.Corner), mix(a.ExtraWidth, b.ExtraWidth), mix(a.ExtraHeight, b.ExtraHeight),
          mix(a.Diameter, b.Diameter)};
}

void TklMDLMultiConduit::CopyEndTo(TklMDLMultiConduit& target, int sourceEnd, int targetEnd) {
  target.TellReadersBeforeChange();
  // The target must have sides before it can take an end record, so it becomes an adapter first.
  // The collapse comes after the copy, because it judges the new corner ratios.
  target.MakeAdapter();
  // Between opposite ends the section is seen from the other side, so the angle offset changes
  // sign.
  target.Axis().SetAngleOffset(EndIndex(sourceEnd) == EndIndex(targetEnd) ? AngleOffset() : -AngleOffset());
  target.StoreDiameter(targetEnd, Diameter(sourceEnd));
  target.endPair_.End[EndIndex(targetEnd)] = endPair_.End[EndIndex(sourceEnd)];
  target.CollapseRoundAdapter();
  // The target's pieces were made before its new end.
  target.Invalidate();
  Invalidate();
}

void TklMDLMultiConduit::CopyEndToOther(int end) {
  TellReadersBeforeChange();
  const std::size_t from = EndIndex(end);
  const int other = from == 0 ? 1 : 0;
  StoreDiameter(other, Diameter(end));
  endPair_.End[static_cast<std::size_t>(other)] = endPair_.End[from];
  Invalidate();
}

void TklMDLMultiConduit::GrowEnd(int end, double delta) {
  TellReadersBeforeChange();
  const double diameter = Diameter(end) + delta;
  StoreDiameter(end, diameter);
  if (SectionKind() == static_cast<std::uint8_t>(TklSectionKind::Root)) {
    // The root corner keeps its size.
    const double r = 2 * TklDuctConstants::RootRadius();
    // The ratio is set so that ratio times diameter stays 2 * RootRadius: with a radius of 5,
    // growing from 100 to 200 takes the ratio from 0.1 to 0.05. Below that size the old ratio is
    // kept, as it would otherwise exceed 1.
    if (r <= std::abs(diameter) && diameter != 0.0) {
      TqmEndRec record = endPair_.End[EndIndex(end)];
      record.SetCornerRatio(FloatSign(diameter) * r / diameter);
      endPair_.End[EndIndex(end)] = record;
    }
  }
  // The diameter changed whatever the corner did: pieces made before are stale.
  Invalidate();
}

// The unit direction along the surface from the given end to the other at the same angle; asking
// for the other end reverses it. The radii come from the piece's own diameters, corrected by its
// radial factor.
TqmVectorRec TklMDLMultiConduit::GeneratorDirection(int end, int piece, double angle) {
  const TklMDLSplitConduit* p = Piece(piece);
  const TqmEulerTransformRec f = p->EulerTransform();
  const int other = EndIndex(end) == 0 ? 1 : 0;
  auto pointAt = [&](int e) {
    const TqmXYZArray base = e == 0 ? p->GetAxis().Start : p->GetAxis().End;
    return ConduitPointAbout(*p, f, base, angle, p->Diameter(e) / 2 * p->RadialFactor(angle));
  };
  return UnitFromTo(pointAt(static_cast<int>(EndIndex(end))), pointAt(other));
}

TqmVectorRec TklMDLMultiConduit::RadialDirection(int piece, double angle) {
  const TklMDLSplitConduit* p = Piece(piece);
  return UnitFromTo({0, 0, 0}, p->RadialPoint(p->EulerTransform(), {0, 0, 0}, angle, 1.0));
}

// Goes by the piece number: odd pieces give the direction of their centre line whatever the angle,
// while even ones and the whole piece 0 use the angle given.
TqmVectorRec TklMDLMultiConduit::FaceDirection(int piece, double angle) {
  return RadialDirection(piece, piece % 2 != 0 ? 0.0 : angle);
}

TqmVectorRec TklMDLMultiConduit::TangentDirection(int piece, double angle) {
  const TqmVectorRec radial = RadialDirection(piece, angle);
  // The quarter turn is about the x axis of the piece's start placement, so the radial vector is
  // taken into that frame, turned there and brought back.
  const TqmMatrixRec placement = Piece(piece)->StartPlacement();
  const TqmVectorRec local = placement.Inverse().TransformVector(radial);
  TqmMatrixRec turn{};
  turn.MakeRotationX(kPi / 2);
  return placement.TransformVector(turn.TransformVector(local)).Normalized();
}

TqmVectorRec TklMDLMultiConduit::SurfaceNormal(int piece, double angle) {
  const TklMDLSplitConduit* p = Piece(piece);
  // A flat face has one normal: the one through its centre line.
  if (p->IsPlane()) angle = 0.0;
  const TqmEulerTransformRec f = p->EulerTransform();
  const double factor = p->RadialFactor(angle);
  const TqmXYZArray a = ConduitPointAbout(*p, f, p->GetAxis().Start, angle, p->Diameter(0) / 2 * factor);
  const TqmXYZArray b = ConduitPointAbout(*p, f, p->GetAxis().End, angle, p->Diameter(1) / 2 * factor);
  // This point lies beyond the surface on the same radius; the added 1 keeps it off the surface
  // even at a zero diameter. Dropping it onto the line through a and b and looking back from the
  // foot gives the outward normal. On a cylinder of diameter 100 with factor 1, it is at radius
  // 101 and its foot at 50, so the normal is radial; on a cone it tilts.
  const TqmXYZArray c = ConduitPointAbout(*p, f, p->GetAxis().Start, angle, p->Diameter(0) * factor + 1);
  return UnitFromTo(ProjectPointOnLineXYZ(a, b, c, false), c);
}
