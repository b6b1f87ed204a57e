#pragma once
// A lobster-back (segmented) bend between two linked straight parts of a
// criterion design: the sharp corner where they meet is replaced by a chain
// of short straight round segments whose mitre joints follow a circular arc
// of the bend radius. Qt-free; the lobster part and the wizard drive it.
//
// Geometry: with theta the angle between the two parts leaving the corner,
// the bend turns by M = pi - theta, the tangent points lie T = R / tan(theta
// / 2) from the corner, the N segments turn by d, 2d, ..., 2d, d with d = M /
// (2N - 2), and every mitre point lies R / cos d from the arc centre.

#include "foundation/KelVector.h"

#include <vector>

class CritereonSetTyp;
class CritereonTyp;
class Ductsetyp;

class LobsterTyp {
 public:
  // One segment (or the new state of part A or B): straight axis, diameters
  // at both ends and the seam angle.
  struct Segment {
    TqmXYZArray Start{};
    TqmXYZArray End{};
    double Diameter0 = 0.0;
    double Diameter1 = 0.0;
    double AxisAngle = 0.0;
  };
  // The data of one generation.
  struct Generation {
    std::vector<Segment> Segments;
    Segment EndA, EndB;  // parts A and B made straight and cylindrical
    int KindA = 1, KindB = 1;  // 1: the whole part is used; 2: shortened
  };

  void SetDesign(CritereonSetTyp* design) { design_ = design; }
  CritereonSetTyp* GetDesign() const { return design_; }

  bool HalfEnds = true;
  bool StraightEnds = true;
  int PartA = 0, PartB = 0;  // 1-based design indexes, 0 when not set
  int Segments = 5;
  bool UseMaxRadius = true;
  double Radius = 0.0;
  int FacingEndA = 0, FacingEndB = 0;
  int FirstNewIndex = 0, LastNewIndex = 0;
  double MaxRadiusValue = 0.0, MinRadiusValue = 0.0;  // shown, not edited
  double SeamAngle = -1.5707963267948966;
  bool Staggered = true;
  bool Locked = false;

  // Both parts linked end to end; the facing ends found.
  bool FindFacingEnds();
  // tan(theta / 2) x the shorter length; false when the parts leave the
  // corner in one direction or lie in line (nothing to bend).
  bool MaxRadius(double& radius) const;
  // Half the larger facing-end diameter.
  bool MinRadius(double& radius) const;
  // Computes both limits and clamps Radius into them; false when the
  // largest radius is smaller than the smallest.
  bool LimitRadius();
  bool CanCreate() { return FindFacingEnds() && LimitRadius(); }
  // The value becomes its absolute value; false while locked.
  bool CheckValue(double& value) const;
  void ScaleRadius(double factor) { Radius *= factor; }
  // Builds the bend into the design; false (the design unchanged) when it
  // cannot be built.
  bool Build();
  // The segments of radius R, in order from A to B, in world coordinates.
  bool GenerateSegments(Generation& generation, double radius) const;
  bool BuildIntoDesign(const Generation& generation);
  // The part takes the straight axis, both diameters and the seam angle, and
  // the round section they ask for; a new criterion gets its end nodes.
  static void ApplySegment(CritereonTyp& part, const Segment& data);

 private:
  // The corner, the unit directions from it along A and B, and the lengths.
  struct Corner {
    TqmXYZArray Point{};
    TqmXYZArray FarA{}, FarB{};
    TqmXYZArray DirA{}, DirB{};
    double LengthA = 0.0, LengthB = 0.0;
    double Theta = 0.0;
  };
  bool ReadCorner(Corner& corner) const;

  CritereonSetTyp* design_ = nullptr;
};

// Whether a lobster bend can be built between two parts of the design, asked
// as the bend's wizard will build it: the duct design manager's lobster
// probe (the duct library sets it at start-up).
bool ProbeLobster(Ductsetyp& design, CritereonTyp& first, CritereonTyp& second);
