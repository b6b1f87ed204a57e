#include "engine/KestJointSurface.h"

#include "engine/KestConduit.h"
#include "engine/KestJointPlane.h"
#include "engine/KestJointVectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A line's distance from a generator of the neighbour, against the
// geometry's size, below which the two lie in one plane.
constexpr double kSurfaceCoplanar = 1e-10;
// Below which a sample of that distance is itself a crossing.
constexpr double kSurfaceOnLine = 1e-12;
// The samples a piece's span is searched in for crossings: a flat face has
// one, a round corner at most two.
constexpr int kSurfaceSamples = 8;
constexpr int kSurfaceRoundSamples = 32;

// A line: its point at parameter 0 and its change per unit of parameter.
struct SurfaceLine {
  TqmXYZArray Start{};
  TqmXYZArray Along{};
};

TqmXYZArray SurfaceXYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

// A piece's generator at its own angle, in the piece's axial parameter.
SurfaceLine GeneratorLine(const TklMDLSplitConduit& piece, double angle) {
  const double length = piece.AxisPointDistance(1);
  SurfaceLine line;
  line.Start = SurfaceXYZ(piece.SurfacePoint(0, angle));
  const double scale = length > 0 ? length : 1.0;
  line.Along = MinusXYZ(SurfaceXYZ(piece.SurfacePoint(scale, angle)), line.Start);
  for (double& c : line.Along) c /= scale;
  return line;
}

// The parameter on Line of its point nearest to Other.
double NearestParameter(const SurfaceLine& line, const SurfaceLine& other) {
  const TqmXYZArray w = MinusXYZ(line.Start, other.Start);
  const double a = DotXYZ(line.Along, line.Along), b = DotXYZ(line.Along, other.Along);
  const double c = DotXYZ(other.Along, other.Along);
  const double d = DotXYZ(line.Along, w), e = DotXYZ(other.Along, w);
  const double det = a * c - b * b;
  return det > 0 ? (b * e - c * d) / det : -d / a;
}

// The two parts, the joint plane, and the size of the joint that
// tolerances are taken against.
struct SurfaceJoint {
  TklMDLMultiConduit* A = nullptr;
  TklMDLMultiConduit* B = nullptr;
  TqmXYZArray Point{};
  TqmXYZArray Normal{};
  double Size = 1;
};

SurfaceJoint JointOf(const TqmPairRelationRec& rec, bool swapped) {
  SurfaceJoint j;
  j.A = swapped ? rec.ConduitB : rec.ConduitA;
  j.B = swapped ? rec.ConduitA : rec.ConduitB;
  j.Point = rec.JointPoint;
  j.Normal = rec.JointNormal;
  j.Size = 1;
  for (TklMDLMultiConduit* c : {rec.ConduitA, rec.ConduitB})
    j.Size = std::max({j.Size, c->Diameter(0), c->Diameter(1), c->AxisPointDistance(1)});
  return j;
}

// Where the line meets the joint plane, or its point nearest the joint.
double PlaneEstimate(const SurfaceJoint& j, const SurfaceLine& line) {
  const double across = DotXYZ(j.Normal, line.Along);
  const TqmXYZArray to = MinusXYZ(j.Point, line.Start);
  if (std::abs(across) > 1e-9 * std::sqrt(DotXYZ(line.Along, line.Along))) return DotXYZ(j.Normal, to) / across;
  return DotXYZ(to, line.Along) / DotXYZ(line.Along, line.Along);
}

struct WallCrossing {
  int Piece = 0;
  double Angle = 0;
  double Parameter = 0;
};

// The pieces of a conduit's wall: the one piece of a round one, else every
// piece with a span.
std::vector<int> WallPieces(TklMDLMultiConduit& c) {
  if (c.IsCircularKind()) return {0};
  std::vector<int> pieces;
  for (int i = 1; i <= c.SideCount(); ++i)
    if (!c.PieceIsDegenerate(i)) pieces.push_back(i);
  return pieces;
}

// The crossings of the line with the wall of C, the crossing nearest the
// estimate. Pieces whose plane holds the line give none; Coplanar tells
// whether there was one.
bool NearestCrossing(TklMDLMultiConduit& c, const SurfaceLine& line, double estimate, double size,
                     WallCrossing& best, bool& coplanar) {
  coplanar = false;
  bool found = false;
  double bestGap = std::numeric_limits<double>::infinity();
  for (const int k : WallPieces(c)) {
    const TklMDLSplitConduit& piece = *c.Piece(k);
    const double a0 = piece.StartAngle(), a1 = piece.EndAngle();
    if (!(a1 > a0)) continue;
    // The signed distance of the line from the piece's generator at Y.
    auto distance = [&](double y) {
      const SurfaceLine g = GeneratorLine(piece, y);
      TqmXYZArray n = CrossXYZ(line.Along, g.Along);
      if (!(NormalizeXYZ(n) > 0)) return std::numeric_limits<double>::quiet_NaN();
      return DotXYZ(n, MinusXYZ(g.Start, line.Start));
    };
    const int samples = piece.IsPlane() ? kSurfaceSamples : kSurfaceRoundSamples;
    std::vector<double> ys(static_cast<std::size_t>(samples) + 1), ds(ys.size());
    bool flat = true;
    for (int i = 0; i <= samples; ++i) {
      ys[static_cast<std::size_t>(i)] = a0 + (a1 - a0) * i / samples;
      ds[static_cast<std::size_t>(i)] = distance(ys[static_cast<std::size_t>(i)]);
      flat = flat && std::abs(ds[static_cast<std::size_t>(i)]) <= kSurfaceCoplanar * size;
    }
    if (flat) {
      coplanar = true;
      continue;
    }
    auto consider = [&](double y) {
      const double t = NearestParameter(line, GeneratorLine(piece, y));
      if (!std::isfinite(t)) return;
      const double gap = std::abs(t - estimate);
      if (gap < bestGap) {
        bestGap = gap;
        best = {k, y, t};
        found = true;
      }
    };
    for (std::size_t i = 0; i < ys.size(); ++i) {
      if (std::abs(ds[i]) <= kSurfaceOnLine * size) consider(ys[i]);
      if (i + 1 == ys.size() || !(ds[i] * ds[i + 1] < 0)) continue;
      if (std::abs(ds[i + 1]) <= kSurfaceOnLine * size) continue;
      // Halved to the last bit of the angle.
      double lo = ys[i], hi = ys[i + 1], dlo = ds[i];
      for (int round = 0; round < 200; ++round) {
        const double mid = (lo + hi) / 2;
        if (!(mid > lo && mid < hi)) break;
        const double dm = distance(mid);
        if (dm == 0) {
          lo = hi = mid;
          break;
        }
        if ((dm < 0) == (dlo < 0)) {
          lo = mid;
          dlo = dm;
        } else {
          hi = mid;
        }
      }
      consider(std::abs(distance(lo)) <= std::abs(distance(hi)) ? lo : hi);
    }
  }
  return found;
}

// The cut of A's generator at the piece's own Angle, at parameter D along
// the piece.
bool CutParameter(const SurfaceJoint& j, int pieceA, double angle, double& d) {
  const TklMDLSplitConduit& piece = *j.A->Piece(pieceA);
  const SurfaceLine line = GeneratorLine(piece, angle);
  WallCrossing crossing;
  bool coplanar = false;
  const bool found = NearestCrossing(*j.B, line, PlaneEstimate(j, line), j.Size, crossing, coplanar);
  if (!coplanar || !piece.IsPlane()) {
    // A line in one of B's faces that is no face of A (a sharp corner) is
    // cut where it leaves that face, on B's others.
    if (found) d = crossing.Parameter;
    return found;
  }
  // A face level with one of B's: on the line between the cuts of its two
  // edges, each on B's other faces.
  TqmXYZArray ends[2];
  for (int e = 0; e < 2; ++e) {
    const SurfaceLine edge = GeneratorLine(piece, e == 0 ? piece.StartAngle() : piece.EndAngle());
    bool level = false;
    if (!NearestCrossing(*j.B, edge, PlaneEstimate(j, edge), j.Size, crossing, level)) return false;
    ends[e] = PlusScaledXYZ(edge.Start, crossing.Parameter, edge.Along);
  }
  const SurfaceLine chord{ends[0], MinusXYZ(ends[1], ends[0])};
  if (!(DotXYZ(chord.Along, chord.Along) > 0)) {
    // The face narrows to one point of the cut.
    d = DotXYZ(MinusXYZ(ends[0], line.Start), line.Along) / DotXYZ(line.Along, line.Along);
    return true;
  }
  d = NearestParameter(line, chord);
  return std::isfinite(d);
}

// A's fold lines: the start of every flat piece that follows a flat piece
// (the degenerate corners of a sharp rectangle between).
std::vector<SurfaceLine> FoldLines(TklMDLMultiConduit& c) {
  std::vector<SurfaceLine> folds;
  if (c.IsCircularKind()) return folds;
  const std::vector<int> pieces = WallPieces(c);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const int k = pieces[i];
    const int before = pieces[(i + pieces.size() - 1) % pieces.size()];
    if (before == k || !c.PieceIsPlane(k) || !c.PieceIsPlane(before)) continue;
    folds.push_back(GeneratorLine(*c.Piece(k), c.Piece(k)->StartAngle()));
  }
  return folds;
}

bool AllCut(const SurfaceJoint& j) {
  for (const int k : WallPieces(*j.A)) {
    const TklMDLSplitConduit& piece = *j.A->Piece(k);
    const double a0 = piece.StartAngle(), a1 = piece.EndAngle();
    for (const double x : {a0, (a0 + a1) / 2, a1}) {
      double d = 0;
      if (!CutParameter(j, k, x, d)) return false;
    }
  }
  return true;
}

}  // namespace

bool JointSurfacePosition(const TqmPairRelationRec& rec, int piece, double angle, double& d) {
  return CutParameter(JointOf(rec, false), piece, angle, d);
}

void JointSurfaceHits(TqmPairRelationRec& rec) {
  double d = 0;
  if (!JointSurfacePosition(rec, rec.PieceA, rec.GeneratorAngle, d)) {
    const SurfaceLine line = GeneratorLine(*rec.FacePieceA, rec.GeneratorAngle);
    d = PlaneEstimate(JointOf(rec, false), line);
  }
  PlaceJointHits(rec, d);
}

std::vector<TqmPiecePlace> JointSurfaceFoldPlaces(const TqmPairRelationRec& rec) {
  std::vector<TqmPiecePlace> places;
  const SurfaceJoint j = JointOf(rec, false);
  for (const SurfaceLine& fold : FoldLines(*j.B)) {
    WallCrossing crossing;
    bool coplanar = false;
    if (NearestCrossing(*j.A, fold, PlaneEstimate(j, fold), j.Size, crossing, coplanar) && !coplanar)
      places.push_back({crossing.Piece, crossing.Angle});
  }
  return places;
}

bool JointSurfaceCloses(const TqmPairRelationRec& rec) {
  return AllCut(JointOf(rec, false)) && AllCut(JointOf(rec, true));
}
