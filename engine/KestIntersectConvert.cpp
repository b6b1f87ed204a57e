/*
 * Walks the points of a book's packs and gives each one its converted position. The shared loop
 * selects the face piece under a point and then calls PlacePoint; the flat converter unrolls the
 * point into the plane and stores position and rotation. SelectPiece sets the piece and
 * development data that the geometry helpers read, so it must come before them. For split sections
 * the flat converter first lays out one frame per face, rotations before origins. Once all points
 * are placed, it shifts the whole pattern to the origin.
 */
#include "engine/KestIntersectConvert.h"

#include "engine/KestBookItem.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestCriterion.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestQuadrature.h"
#include "engine/KestStatus.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kConvertPi = 3.14159265358979323846;

void ConvertStatus() { ReportStatus(StandardStatusMessages().Converting, 1); }

TqmXYZArray ConvertXYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

double ConvertDistance(const TqmPointRec& a, const TqmPointRec& b) { return a.DistanceTo(b); }

double ConvertAxisDistance(const TklMDLMorphConduit& piece, int i, int j) {
  return DistanceXYZ(piece.GetAxisPoint(i), piece.GetAxisPoint(j));
}

}  // namespace

// The speed of the developed start curve (cylinder) or of the sector's
// angle (cone) at a generator angle: the flat converter's integrand with
// the piece's constants read once.
class ConvertArcSpeed {
 public:
  // Reads the converter's current piece once, so the object is valid for that piece only. A zero
  // Length counts as no offset instead of dividing by zero.
  explicit ConvertArcSpeed(const TklFlatIntersectConvert& converter) {
    const TqmFacePairRec& d = converter.Development();
    offset_ = d.AngleOffset + d.EndOffsetAngle;
    q_ = d.Length != 0 ? d.EndOffset / d.Length : 0.0;
    cylinder_ = converter.IsCylinder();
    k_ = d.Slope;
    scale_ = cylinder_ ? converter.StartDiameter() / 2 / std::sqrt(q_ * q_ + 1) : k_;
  }
  double operator()(double x) const {
    const double u = x - offset_;
    if (cylinder_) {
      // This is the start circle's speed measured square to the slanted axis. With radius 100 and
      // q 1 it is 100 at u = 0 and about 70.7 a quarter turn on.
      const double c = q_ * std::cos(u);
      return scale_ * std::sqrt(1 + c * c);
    }
    const double c = k_ - q_ * std::cos(u);
    const double s = q_ * std::sin(u);
    // The angle swept between neighbouring generators per radian. Without offset it is constant: a
    // slope of 0.75 gives 0.75 / 1.25 = 0.6, the sine of the half angle.
    return scale_ * std::sqrt(c * c + 1) / (c * c + 1 + s * s);
  }

 private:
  double offset_ = 0, q_ = 0, k_ = 0, scale_ = 0;
  bool cylinder_ = false;
};

TklIntersectConvert::TklIntersectConvert(TklBISBook& book)
    : book_(&book), conduit_(&book.Part().GetConduit()) {}

TklPCKPackManager& TklIntersectConvert::PackManager() const { return book_->AngleManager().Packs(); }

// The axis points are a local copy because SetupFace moves them into the face's frame. The record
// is cleared first so that nothing of the previous piece remains.
void TklIntersectConvert::SelectPiece(int face) {
  piece_ = conduit_->Piece(face);
  pieceNumber_ = face;
  TqmXYZTriple points = piece_->GetAxisPoints();
  development_ = TqmFacePairRec{};
  SetupFace(development_, *piece_, points);
}

// A tiny taper counts as a cylinder because the apex lies at diameter / (2 tan): at a tangent of
// 1e-5 and diameter 100 that is 5,000,000 away.
bool TklIntersectConvert::IsCylinder() const {
  return SameFloatCoarse(piece_->Diameter(0), piece_->Diameter(1)) || std::fabs(std::tan(-development_.HalfAngle)) < 1e-5;
}

TqmPointRec TklIntersectConvert::SurfacePoint(double t, double x) const { return piece_->SurfacePoint(t, x); }

void TklIntersectConvert::PrepareConvert() {
  face_ = 0;
  unrolledFace_ = 0;
  SelectPiece(0);
}

// Section kinds 1 and 2 stay on piece 0 throughout. Otherwise the piece is selected again only
// when the face changes.
void TklIntersectConvert::UpdateFace() {
  const int kind = conduit_->SectionKind();
  if (kind == 1 || kind == 2) return;
  const int f = point_->Face();
  if (f == face_) return;
  face_ = f;
  // A point before the ring's first generator on its face lies past the
  // last face of the development.
  const bool before = !book_->PointAfterFirstAngle(*point_);
  // With 4 faces, a point on face 1 before the first generator gets unrolled face 5, whose frame
  // is face 1 laid out once more after the last.
  bool split = false;
  std::int32_t count = 0;
  conduit_->GetSplit(split, count);
  unrolledFace_ = before ? f + count : f;
  SelectPiece(f);
}

bool TklIntersectConvert::Convert() {
  ConvertStatus();
  PrepareConvert();
  for (TklPCKPack* pack = PackManager().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (book_->Aborted()) return false;
    // Makes the pack's first point on a numbered face select again. The previous pack may have
    // ended on that same face but on the other side of the seam, with another unrolled face.
    face_ = 0;
    // One report a pack: those of its points would only say it again.
    ConvertStatus();
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      // UpdateFace and PlacePoint both read point_, and PlacePoint needs the piece that UpdateFace
      // selects.
      point_ = p;
      UpdateFace();
      PlacePoint();
    }
  }
  return !book_->Aborted();
}

bool TklSolidIntersectConvert::ConvertBook(TklBISBook& book) {
  TklSolidIntersectConvert converter(book);
  return converter.Convert();
}

// ---- flat development

TklFlatIntersectConvert::TklFlatIntersectConvert(TklBISBook& book) : TklIntersectConvert(book) {}

bool TklFlatIntersectConvert::ConvertBook(TklBISBook& book) {
  TklFlatIntersectConvert converter(book);
  return converter.Convert();
}

bool TklFlatIntersectConvert::IsRoundPiece() const {
  const int kind = conduit_->SectionKind();
  return (kind == 1 || kind == 2) || !piece_->IsPlane();
}

bool TklFlatIntersectConvert::IsObliquePiece() const { return piece_->EndOffAxis(); }

double TklFlatIntersectConvert::StartDiameter() const { return piece_->Diameter(0); }

void TklFlatIntersectConvert::PrepareConvert() {
  TklIntersectConvert::PrepareConvert();
  side_ = TklDuctConstants::InOutSide() < 0 ? -1 : 1;
  const int kind = conduit_->SectionKind();
  split_ = kind != 1 && kind != 2;
  if (split_) {
    // FaceOrigins steps along the directions FaceRotations has set. Both leave another piece
    // selected, so piece 0 is selected again to match face_.
    FaceRotations();
    FaceOrigins();
    SelectPiece(0);
  }
}

double TklFlatIntersectConvert::ArcIntegrand(double dx, double x) const { return dx * ConvertArcSpeed(*this)(x); }

// Integrates the current piece's speed from 0 to x: a width for a cylinder, a signed sector angle
// for a cone.
double TklFlatIntersectConvert::ArcLength(double x) const {
  if (IsCylinder() && development_.EndOffset == 0) {
    // A round start curve at a constant speed: the sum of the piece's steps
    // is exact.
    const double h = piece_->AngleStep();
    double sum = 0;
    double e = 0;
    // For h = 0.5 and x = 1.2 the midpoints are 0.25 and 0.75, and the rest of 0.2 is taken at
    // 1.1. Without a positive step, the rest is the whole range.
    if (h > 0)
      for (; e + h < x; e += h) sum += ArcIntegrand(h, e + h / 2);
    return sum + ArcIntegrand(x - e, e + (x - e) / 2);
  }
  // An oblique or tapered piece's integrand swings round the turn: a sum in
  // the piece's own steps would place the generators off their true arc
  // length, further the coarser the step, and the developed edge would come
  // out longer than the edge it develops. The integral is held to 1e-9 of
  // the piece's whole: panels made once a piece, the last one up to X summed
  // once for each angle that every point of a generator asks for.
  const ConvertArcSpeed speed(*this);
  const double end = piece_->EndAngle();
  // The panels cover 0 to the end angle only, so other angles are integrated directly. The negated
  // test also sends a NaN this way.
  if (!(x >= 0 && x <= end)) return kest_quadrature::Integrate(speed, 0, x);
  const auto number = static_cast<std::size_t>(pieceNumber_);
  if (arcTables_.size() <= number) arcTables_.resize(number + 1);
  // Tables belong to a piece number and are not cleared here, so the pieces must not change while
  // the converter lives.
  ArcTable& table = arcTables_[number];
  if (table.Starts.empty()) {
    double sum = 0;
    for (const kest_quadrature::Panel& panel : kest_quadrature::Partition(speed, 0, end)) {
      table.Starts.push_back(panel.Start);
      // Each sum is the integral before its panel: panels worth 5 and 3 store 0 and 5.
      table.Sums.push_back(sum);
      sum += panel.Value;
    }
    if (table.Starts.empty()) return 0;
  }
  const auto known = table.Known.find(x);
  if (known != table.Known.end()) return known->second;
  // Finds the last panel starting at or before x, so only the stretch from that start to x is
  // integrated anew.
  const auto after = std::upper_bound(table.Starts.begin(), table.Starts.end(), x);
  const auto k = static_cast<std::size_t>(after - table.Starts.begin()) - 1;
  double error = 0;
  const double value = table.Sums[k] + kest_quadrature::KronrodPanel(speed, table.Starts[k], x, error);
  table.Known.emplace(x, value);
  return value;
}

// How far the start edge runs ahead along the generator at this angle. With diameter 200 and
// distances 30 and 50 it swings between 60 and -60.
double TklFlatIntersectConvert::EndShift(double x) const {
  const double full = ConvertAxisDistance(*piece_, 2, 0);
  if (full == 0) return 0;
  const double u = x - development_.AngleOffset - development_.EndOffsetAngle;
  return StartDiameter() / 2 * std::cos(u) * ConvertAxisDistance(*piece_, 2, 1) / full;
}

// Unrolls parameter t and angle x of the current piece. Unsplit round pieces are laid out
// directly; split ones go through the frame of their unrolled face, whose meaning depends on the
// piece: a corner for cylinders and planes, the apex for cones.
void TklFlatIntersectConvert::Develop(TqmPointRec& point, double& rotation, double t, double x) const {
  const double s = side_;
  const double d0 = StartDiameter();
  const double beta = development_.HalfAngle;
  const double sector = 2 * kConvertPi * std::sin(-beta);
  const bool cylinder = IsCylinder();
  const bool oblique = IsObliquePiece();
  // Without frames the index becomes -1 and a default frame is used.
  const int f = std::min(unrolledFace_, static_cast<int>(frames_.size()) - 1);
  const FaceFrame frame = split_ && f >= 0 ? frames_[static_cast<std::size_t>(f)] : FaceFrame{};
  // Kept as a lambda so that the division by tan(beta) happens only for tapered pieces.
  auto apex = [&]() { return SurfacePoint(d0 / (2 * std::tan(beta)), x); };
  auto along = [&]() { return FloatSign(t) * ConvertDistance(SurfacePoint(t, x), SurfacePoint(0, x)); };
  rotation = 0;
  double px = 0, py = 0;
  if (IsRoundPiece() && !split_) {
    if (cylinder && !oblique) {
      px = t;
      py = s * d0 * (2 * kConvertPi - x) / 2;
    } else if (cylinder) {
      px = along() + EndShift(x);
      py = s * ArcLength(x);
    } else {
      // The straight cone is centred on the X axis: a half angle of -30 degrees gives a sector of
      // 180, so x = 0 lies at 90 and x = 2 pi at -90, for side 1.
      const double phi = oblique ? s * (sector / 2 + ArcLength(x)) : s * (sector / 2 - x / (2 * kConvertPi) * sector);
      const double rho = FloatSign(-beta) * ConvertDistance(SurfacePoint(t, x), apex());
      rotation = phi;
      px = rho * std::cos(phi);
      py = rho * std::sin(phi);
    }
  } else if (IsRoundPiece()) {
    const double w = ArcLength(x);
    if (cylinder) {
      // Taking off the shift at the start angle puts the face's first corner exactly on the frame
      // origin.
      const double v = along() + EndShift(x) - EndShift(piece_->StartAngle());
      const double phi = -frame.Rotation;
      const double phi2 = phi - s * kConvertPi / 2;
      rotation = phi;
      px = std::cos(phi) * v + frame.X + std::cos(phi2) * w;
      py = std::sin(phi) * v + frame.Y + std::sin(phi2) * w;
    } else {
      const double v = FloatSign(-beta) * ConvertDistance(apex(), SurfacePoint(t, x));
      const double phi = s * w - frame.Rotation;
      rotation = phi;
      px = std::cos(phi) * v + frame.X;
      py = std::sin(phi) * v + frame.Y;
    }
  } else {
    const double c = development_.HalfFaceAngle;
    const TqmPointRec s0 = SurfacePoint(0, -c), s1 = SurfacePoint(t, -c), s2 = SurfacePoint(0, x), s3 = SurfacePoint(t, x);
    const double m = AngleBetweenLinesXYZ(ConvertXYZ(s0), ConvertXYZ(s1), ConvertXYZ(s2), ConvertXYZ(s3));
    const double phi = FloatSign(-beta) * m * s + frame.Rotation;
    // The start edge leaves the frame origin at the corner angle; the point is reached by e along
    // that edge, then v along its own generator.
    const double phi2 = frame.Rotation + frame.Corner;
    const double e = ConvertDistance(s0, s2);
    const double v = FloatSign(t) * ConvertDistance(s2, s3);
    rotation = phi;
    px = std::cos(-phi) * v + frame.X + std::cos(-phi2) * e;
    py = std::sin(-phi) * v + frame.Y + std::sin(-phi2) * e;
  }
  point = TqmPointRec{px, py, 0, 1};
}

void TklFlatIntersectConvert::FaceRotations() {
  bool split = false;
  std::int32_t count = 0;
  conduit_->GetSplit(split, count);
  // Entries run from 0 to count + 1; the last holds face 1 again, for points past the seam.
  frames_.assign(static_cast<std::size_t>(count) + 2, FaceFrame{});
  double total = 0;
  for (int f = 1; f <= count + 1; ++f) {
    // Stored before the face's own turn is added, so a frame holds the turns of the faces before
    // it. Cylinders add none.
    frames_[static_cast<std::size_t>(f)].Rotation = total;
    SelectPiece(f <= count ? f : 1);
    if (!piece_->IsPlane()) {
      if (!IsCylinder()) total -= ArcLength(piece_->EndAngle());
    } else {
      const double c = development_.HalfFaceAngle;
      const double l = ConvertAxisDistance(*piece_, 0, 1);
      total += FloatSign(-development_.HalfAngle) *
               AngleBetweenLinesXYZ(ConvertXYZ(SurfacePoint(0, -c)), ConvertXYZ(SurfacePoint(l, -c)),
                                    ConvertXYZ(SurfacePoint(0, c)), ConvertXYZ(SurfacePoint(l, c)));
    }
  }
  // Five turns of 0.2, the repeated face included, total 1.0, so the frames run from -0.5 to 0.3
  // for side 1.
  for (FaceFrame& frame : frames_) frame.Rotation = side_ * (frame.Rotation - total / 2);
}

// x and y carry the running corner from one face to the next. Every frame's Rotation must already
// be final.
void TklFlatIntersectConvert::FaceOrigins() {
  bool split = false;
  std::int32_t count = 0;
  conduit_->GetSplit(split, count);
  double x = 0, y = 0;
  const double s = side_;
  for (int f = 1; f <= count + 1; ++f) {
    FaceFrame& frame = frames_[static_cast<std::size_t>(f)];
    SelectPiece(f <= count ? f : 1);
    frame.Corner = 0;
    const double r = frame.Rotation;
    if (!piece_->IsPlane() && IsCylinder()) {
      const double delta = EndShift(piece_->EndAngle()) - EndShift(piece_->StartAngle());
      const double w = ArcLength(piece_->EndAngle());
      frame.X = x;
      frame.Y = y;
      x += delta * std::cos(-r) + w * std::cos(-r - s * kConvertPi / 2);
      y += delta * std::sin(-r) + w * std::sin(-r - s * kConvertPi / 2);
    } else if (!piece_->IsPlane()) {
      const double beta = development_.HalfAngle;
      const double apexAt = StartDiameter() / (2 * std::tan(beta));
      const double slant = FloatSign(beta) * ConvertDistance(SurfacePoint(0, 0), SurfacePoint(apexAt, 0));
      // Goes from the corner to the apex, which becomes the frame origin, then back down along the
      // next face's direction to that face's corner. The last frame has no successor, so the way
      // back is skipped.
      x += slant * std::cos(-r);
      y += slant * std::sin(-r);
      frame.X = x;
      frame.Y = y;
      if (f <= count) {
        const double next = frames_[static_cast<std::size_t>(f + 1)].Rotation;
        const double back =
            FloatSign(beta) * ConvertDistance(SurfacePoint(apexAt, 0), SurfacePoint(0, piece_->EndAngle()));
        x -= back * std::cos(-next);
        y -= back * std::sin(-next);
      }
    } else {
      const double c = development_.HalfFaceAngle;
      const double l = ConvertAxisDistance(*piece_, 0, 1);
      const TqmPointRec s0 = SurfacePoint(0, -c), s1 = SurfacePoint(l, -c), s2 = SurfacePoint(0, c);
      frame.Corner = s * AngleAtVertexXYZ(ConvertXYZ(s0), ConvertXYZ(s1), ConvertXYZ(s2));
      const double width = ConvertDistance(s0, s2);
      frame.X = x;
      frame.Y = y;
      // With rotation 0, side 1, a right-angled corner and width 100, the next corner lies 100
      // lower in Y.
      x += width * std::cos(-r - frame.Corner);
      y += width * std::sin(-r - frame.Corner);
    }
  }
}

void TklFlatIntersectConvert::PlacePoint() {
  TqmPointRec developed;
  double rotation = 0;
  Develop(developed, rotation, point_->Parameter(), point_->AngleValue());
  point_->SetDrawPosition(developed);
  point_->SetRotation(rotation);
}

// One common offset keeps the points' relative places: a minimum of (-40, 12) moves everything by
// (40, -12). Without extents nothing moves.
void TklFlatIntersectConvert::MoveToOrigin() {
  TqmExtentsBoxRec box;
  if (!PackManager().Extents(box)) return;
  PackManager().OffsetAll(-box.Min.X, -box.Min.Y, 0);
}

bool TklFlatIntersectConvert::Convert() {
  // The shift needs the box of all placed points, so an aborted run returns before it and leaves
  // the points unshifted.
  if (!TklIntersectConvert::Convert()) return false;
  MoveToOrigin();
  return !book_->Aborted();
}
