#pragma once
// A straight tube's section as seen from a joint at a bend.
//
// Where two straight tubes meet at a bend, each generator of either keeps
// one height above the plane of the bend (the plane of both axes), and at
// any height a tube's wall is two boundary points of its section: the
// outer one, away from the bend, and the inner one. The section is kept as
// its outline in the plane across the tube, in two coordinates measured
// from a point of the joint: the lateral (across the tube within the bend's
// plane, growing towards the inside of the bend) and the height (out of
// the bend's plane). Flat faces are straight sides of the outline, round
// pieces are arcs.

#include "foundation/KelVector.h"

#include <vector>

class TklMDLMultiConduit;

// Where the outline is measured from and along what: a point of the joint,
// the tube's axis direction (start to finish), and the lateral and height
// directions (unit vectors across the axis).
struct TqmSectionFrame {
  TqmXYZArray Origin{};
  TqmXYZArray Along{};
  TqmXYZArray Lateral{};
  TqmXYZArray Normal{};
};

class TklJointSection {
 public:
  // A sharp corner of the outline, where two flat faces meet.
  struct Fold {
    double Lateral = 0;
    double Height = 0;
  };

  // False when the conduit is not a straight tube whose one section runs
  // unchanged along its axis (a taper, a transition, an end moved off the
  // axis), or has no length.
  bool Build(TklMDLMultiConduit& conduit, const TqmSectionFrame& frame);

  // Its size: the distance of the outline's farthest point from the
  // origin, what tolerances are taken against.
  double Size() const { return size_; }
  double Tolerance() const { return tolerance_; }
  double Top() const { return top_; }
  double Bottom() const { return bottom_; }
  // The wall at height H (held within the bottom and the top): the lowest
  // and the highest lateral of the outline there. At the top and the
  // bottom the range is the face lying there, or one point.
  void Slab(double h, double& lo, double& hi) const;
  // Whether the outline's top (Side +1) or bottom (-1) is one point on a
  // round piece: no face lies there and no sharp corner.
  bool SmoothPointAt(int side) const;
  // The sharp corners, in the outline's order.
  const std::vector<Fold>& Folds() const { return folds_; }

  // The lateral part of the outward normal of piece Piece's wall at the
  // outline point of lateral A: below 0 on the outer side, above 0 on the
  // inner side, 0 on a face lying at one height.
  double OutwardLateral(int piece, double a) const;
  // The lateral and the height of a point.
  void Coordinates(const TqmXYZArray& p, double& a, double& h) const;
  // The point of the start section at (A, H).
  TqmXYZArray StartPoint(double a, double h) const;
  // The piece whose outline holds (A, H), within the tolerance, and the
  // piece's own angle of the point; false when no piece holds it.
  bool PieceAngleAt(double a, double h, int& piece, double& angle) const;

 private:
  // One piece of the outline, in (lateral, height).
  struct Element {
    int Piece = 0;
    bool Round = false;
    // The ends, at the piece's start and end angle.
    double A0 = 0, H0 = 0, A1 = 0, H1 = 0;
    // The piece's angle at its start.
    double StartAngle = 0;
    // A flat face: its outward normal; its foot (the point at the piece's
    // angle 0), the unit direction along it and its distance from the
    // piece's centre.
    double NA = 0, NH = 0, FA = 0, FH = 0, TA = 0, TH = 0, FootDistance = 0;
    // A round piece: its centre and radius, the angle about the centre of
    // its start, the span of its own angles, and whether they turn with the
    // angle about the centre (+1) or against it (-1).
    double CA = 0, CH = 0, Radius = 0, PhiStart = 0, Span = 0, Sense = 1;
  };

  // The lateral of the element's points at height H, appended.
  void LateralsAt(const Element& e, double h, std::vector<double>& out) const;
  // The distance of (A, H) from the element.
  double DistanceFrom(const Element& e, double a, double h) const;
  const Element* ElementOfPiece(int piece) const;

  TqmSectionFrame frame_{};
  TqmXYZArray start_{};
  double startA_ = 0, startH_ = 0;
  std::vector<Element> elements_;
  // Per piece number, the index of its element plus one (0: none).
  std::vector<std::size_t> elementOfPiece_;
  std::vector<Fold> folds_;
  double top_ = 0, bottom_ = 0, size_ = 0, tolerance_ = 0;
};
