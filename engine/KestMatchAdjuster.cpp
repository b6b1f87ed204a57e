/*
 * Fits one conduit to another by repeated correction. Match checks the parts and builds an
 * adjuster, which copies the adjusted conduit and relates the two parts before Iterate runs. Each
 * round finds two critical points, the tangent diameter at each and its difference from the
 * present diameter; Adjust turns the differences into axis shifts and end growth, whose sizes
 * decide convergence. The helpers pass data through members, so their order matters, and an error
 * they leave in status_ makes Iterate put the copy back.
 */
#include "engine/KestMatchAdjuster.h"

#include "engine/KestConduit.h"
#include "engine/KestCriterionSet.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// The adjusted part's joined end from its end codes: end 0 when end 1 is
// linked at a joint (code 2), end 1 when end 2 is, else none.
int JoinedEndOfCodes(const std::array<std::uint8_t, 3>& codes) {
  if (codes[1] == 2) return 0;
  if (codes[2] == 2) return 1;
  return -1;
}

// One round below the first limit is enough to converge; the second has to be followed by a count
// of rounds.
constexpr double kConvergedCorrection = 1e-11;
constexpr double kNearCorrection = 1e-9;

}  // namespace

bool TklMatchAdjuster::Match(CritereonSetTyp& design, int referenceIndex, int adjustedIndex, bool mode,
                             bool& askOnly, bool& done, double& result, const TqmMatchOptionsRec& options) {
  // Leaves askOnly and result as the caller passed them, and keeps the constructor's exception
  // from being reached through Match.
  if (referenceIndex == adjustedIndex || !design.GetConduit(referenceIndex) || !design.GetConduit(adjustedIndex)) {
    done = false;
    return false;
  }
  TklMatchAdjuster adjuster(design, referenceIndex, adjustedIndex, mode, askOnly, result, options);
  // Declared after the adjuster, so it is destroyed first and can still read it, on a return as
  // well as on an exception. An exception from the constructor comes earlier and leaves the
  // caller's values alone.
  struct CopyBack {
    TklMatchAdjuster& Adjuster;
    bool& AskOnly;
    bool& Done;
    double& Result;
    ~CopyBack() {
      AskOnly = Adjuster.AskOnly();
      Done = Adjuster.Done();
      Result = Adjuster.Result();
    }
  } copyBack{adjuster, askOnly, done, result};
  done = false;
  return adjuster.Iterate();
}

TklMatchAdjuster::TklMatchAdjuster(CritereonSetTyp& design, int referenceIndex, int adjustedIndex, bool mode,
                                   bool askOnly, double result, const TqmMatchOptionsRec& options)
    : options_(options),
      mode_(mode ? 1 : 0),
      design_(&design),
      referenceIndex_(referenceIndex),
      adjustedIndex_(adjustedIndex),
      askOnly_(askOnly ? 1 : 0),
      result_(result),
      callerPosition_(result) {
  if (!design.GetConduit(referenceIndex) || !design.GetConduit(adjustedIndex))
    throw std::invalid_argument("matching needs two parts with a conduit");
  // The copy has to be taken before a round changes the conduit, as Restore and ConduitChanged
  // both rely on it.
  saved_ = std::make_unique<TklMDLMultiConduit>(AdjustedConduit(), false);
  design.RelateParts(referenceIndex, adjustedIndex, relation_);
  // Reads the end codes RelateParts has just filled in. Being called from the constructor, it runs
  // this class's version even for a derived object.
  Prepare();
}

TklMatchAdjuster::~TklMatchAdjuster() = default;

TklMDLMultiConduit& TklMatchAdjuster::ReferenceConduit() const { return *design_->GetConduit(referenceIndex_); }

TklMDLMultiConduit& TklMatchAdjuster::AdjustedConduit() const { return *design_->GetConduit(adjustedIndex_); }

double TklMatchAdjuster::AxialDistance(int which) const {
  return which == 2 ? AdjustedConduit().AxisPointDistance(1) : 0.0;
}

// Chooses the side and the reference position, the point on the axis where a taper leaves the
// diameter unchanged. With mode set the caller's value is that position; otherwise the adjusted
// part's three codes are taken in order, a later one overriding an earlier.
void TklMatchAdjuster::Prepare() {
  side_ = 1;
  referencePosition_ = 0;
  if (mode_) {
    referencePosition_ = callerPosition_;
  } else {
    const TklMDLMultiConduit& adjusted = AdjustedConduit();
    const TqmAxisRec& axis = adjusted.GetAxis();
    // A joint takes the opposite end as its reference: code 2 at index 1 means end 0 is joined and
    // picks the finish end's distance, code 2 at index 2 means end 1 is joined and picks 0, the
    // start.
    const std::array<double, 3> positions{DistanceXYZ(axis.Start, axis.End), adjusted.AxisPointDistance(1), 0.0};
    for (int k = 0; k < 3; ++k) {
      switch (relation_.OtherCodes[static_cast<std::size_t>(k)]) {
        case 1:
          side_ = 1;
          break;
        case 4:
          side_ = 0;
          break;
        case 2:
          referencePosition_ = positions[static_cast<std::size_t>(k)];
          // A joined part with no section change chosen is tapered, since with MatchDiameter 0
          // Adjust would leave its diameters as they are.
          if (options_.MatchDiameter == 0) options_.MatchDiameter = 2;
          break;
        case 3:
          referencePosition_ = positions[static_cast<std::size_t>(k)];
          side_ = 1;
          break;
        default:
          break;
      }
    }
  }
  roundContact_ = options_.SphereMatch && IsRoundContact(ReferenceConduit(), AdjustedConduit()) ? 1 : 0;
}

void TklMatchAdjuster::Restore() { AdjustedConduit().Assign(*saved_); }

bool TklMatchAdjuster::ConduitChanged() const { return !AdjustedConduit().SameAs(*saved_); }

bool TklMatchAdjuster::IsRoundContact(const TklMDLMultiConduit& a, const TklMDLMultiConduit& b) const {
  const auto centred = [](const TklMDLMultiConduit& c) {
    const TqmAxisRec& axis = c.GetAxis();
    return c.IsCircularKind() && SameFloat(DistanceXYZ(axis.End, axis.AxisPoint), 0.0);
  };
  return centred(a) && centred(b);
}

// Shifts axis points sideways by the vector from Start to a point at the given distance, in a
// direction taken from mean_, which Iterate must have set for this round. With MatchDisplace 1 the
// axis point travels with End, otherwise with Start.
void TklMatchAdjuster::MoveAxisPoints(int which, double distance) {
  TklMDLMultiConduit& conduit = AdjustedConduit();
  TqmAxisRec axis = conduit.GetAxis();
  const TqmPointRec at = axis.PointAtDistance(0, pairs_[0].OtherTwist - mean_ + axis.AngleOffset, distance);
  const TqmXYZArray v{at.X - axis.Start[0], at.Y - axis.Start[1], at.Z - axis.Start[2]};
  const auto move = [&v](TqmXYZArray& p) {
    for (std::size_t k = 0; k < 3; ++k) p[k] += v[k];
  };
  const bool turn = options_.MatchDisplace == 1;
  if (which == 0) {
    move(axis.Start);
    move(axis.AxisPoint);
    move(axis.End);
  } else if (which == 1) {
    move(axis.Start);
    if (!turn) move(axis.AxisPoint);
  } else {
    move(axis.End);
    if (turn) move(axis.AxisPoint);
  }
  conduit.SetAxis(axis);
}

// Finds the diameter change that serves both critical points. The two differences are treated as a
// straight line over the sines of the half angles, and the correction is its value at sine 0:
// sines -0.5 and 0.5 with differences 0.2 and 0.4 give 0.3. On an error the correction keeps the
// caller's value. The differences used stay in scaled_ for DisplacementCorrection.
void TklMatchAdjuster::DiameterCorrection(int which, double& correction) {
  scaled_ = delta_;
  if (which != 0) {
    const double d = AxialDistance(which);
    for (std::size_t k = 0; k < 2; ++k) {
      if (SameFloat(tangentPosition_[k], referencePosition_)) {
        status_ = kSameTangentPosition;
        return;
      }
      // Carries the difference from the tangent position to the end in proportion to the distance
      // from the reference: reference 0, tangent at 5 and end at 10 turn 0.2 into 0.4.
      scaled_[k] = (d - referencePosition_) * delta_[k] / (tangentPosition_[k] - referencePosition_);
    }
  }
  const double s0 = std::sin(halfAngle_[0]);
  const double s1 = std::sin(halfAngle_[1]);
  if (SameFloat(s1 - s0, 0.0)) {
    status_ = kSameSines;
    return;
  }
  correction = (s1 * scaled_[0] - s0 * scaled_[1]) / (s1 - s0);
}

void TklMatchAdjuster::DisplacementCorrection(int which, double& correction, double& displacement) {
  DiameterCorrection(which, correction);
  const double s0 = std::sin(halfAngle_[0]);
  const double s1 = std::sin(halfAngle_[1]);
  const double d = 2 * s0 * s1;
  if (SameFloat(d, 0.0)) {
    status_ = kZeroSineProduct;
    return;
  }
  // Half the slope of that same line when the sines are opposite: sines -0.5 and 0.5 with scaled
  // differences 0.2 and 0.4 give 0.1.
  displacement = (s1 * scaled_[0] + s0 * scaled_[1]) / (2 * d);
  MoveAxisPoints(which, displacement);
}

void TklMatchAdjuster::Adjust() {
  lastDisplacement_ = 0;
  lastDiameterChange_ = 0;
  scaled_ = delta_;
  const bool secondLarger = delta_[1] > delta_[0];
  // Side 0 takes the larger difference, side 1 the smaller: with 0.2 and 0.5, side 1 picks index
  // 0. Only the case without displacement uses it, where a single difference has to serve both
  // points.
  const std::size_t r = side_ == 0 ? (secondLarger ? 1 : 0) : (secondLarger ? 0 : 1);
  TklMDLMultiConduit& conduit = AdjustedConduit();
  const int diameter = options_.MatchDiameter;
  switch (options_.MatchDisplace) {
    case 0:
    case 1:
      if (diameter == 0) break;
      for (int e = 0; e < 2; ++e) {
        double c = 0;
        double d = 0;
        // Moves this end's axis points at once; the diameter part of the answer is dropped and
        // worked out again below.
        DisplacementCorrection(e + 1, c, d);
        KeepLargest(lastDisplacement_, d);
        if (diameter == 1) {
          // Cleared because DiameterCorrection leaves its argument alone on an error, and the end
          // must then grow by 0.
          c = 0;
          DiameterCorrection(0, c);
        } else {
          c = 0;
          DiameterCorrection(e + 1, c);
        }
        conduit.GrowEnd(e, c);
        KeepLargest(lastDiameterChange_, c);
      }
      break;
    case 2: {
      double c = 0;
      double d = 0;
      DisplacementCorrection(0, c, d);
      lastDisplacement_ = d;
      if (diameter == 1) {
        conduit.GrowEnd(0, c);
        conduit.GrowEnd(1, c);
        lastDiameterChange_ = c;
      } else if (diameter == 2) {
        for (int e = 0; e < 2; ++e) {
          double ce = 0;
          DiameterCorrection(e + 1, ce);
          conduit.GrowEnd(e, ce);
          KeepLargest(lastDiameterChange_, ce);
        }
      }
      break;
    }
    case 3:
      if (diameter == 1) {
        conduit.GrowEnd(0, delta_[r]);
        conduit.GrowEnd(1, delta_[r]);
        lastDiameterChange_ = delta_[r];
      } else if (diameter == 2) {
        if (SameFloat(tangentPosition_[r], referencePosition_)) {
          status_ = kTaperWithoutDisplacement;
          break;
        }
        for (int e = 0; e < 2; ++e) {
          // Growth is proportional to the distance from the reference: reference 10, tangent at 2
          // and difference 0.4 grow the end at 0 by 0.5 and the end at 10 by nothing.
          const double c = (AxialDistance(e + 1) - referencePosition_) * delta_[r] /
                           (tangentPosition_[r] - referencePosition_);
          conduit.GrowEnd(e, c);
          KeepLargest(lastDiameterChange_, c);
        }
      }
      break;
    default:
      break;
  }
}

// Makes the joined ends equal in diameter: 12 on the reference and 10 here grow this end by 2, and
// the far end as well with MatchDiameter 1. Does nothing unless both parts have a linked end.
void TklMatchAdjuster::ApplySectionChange() {
  if (!options_.FaceMatch) return;
  const int referenceEnd = JoinedEndOfCodes(relation_.ThisCodes);
  const int adjustedEnd = JoinedEndOfCodes(relation_.OtherCodes);
  if (referenceEnd < 0 || adjustedEnd < 0) return;
  TklMDLMultiConduit& conduit = AdjustedConduit();
  const double kept0 = conduit.Diameter(0);
  const double kept1 = conduit.Diameter(1);
  const double change = ReferenceConduit().Diameter(referenceEnd) - conduit.Diameter(adjustedEnd);
  conduit.GrowEnd(adjustedEnd, change);
  if (options_.MatchDiameter == 1) conduit.GrowEnd(1 - adjustedEnd, change);
  // A shrink that would leave either end at 0 or less is undone at both ends.
  if (FloatLessOrEqual(conduit.Diameter(0), 0.0) || FloatLessOrEqual(conduit.Diameter(1), 0.0)) {
    conduit.SetDiameter(0, kept0);
    conduit.SetDiameter(1, kept1);
    conduit.GrowEnd(0, 0);
  }
}

// Also true when the reference lies between the two positions but the options allow it: an offset
// or no displacement, without taper. Elsewhere the scaling would divide by distances of opposite
// sign.
bool TklMatchAdjuster::ReferenceOutside(double p, double q) const {
  if (q < p) std::swap(p, q);
  const bool inside = FloatLessOrEqual(p, referencePosition_) && FloatLessOrEqual(referencePosition_, q);
  const bool mustBeOutside = options_.MatchDisplace <= 1 || options_.MatchDiameter == 2;
  return !(inside && mustBeOutside);
}

bool TklMatchAdjuster::Iterate() {
  // Cleared once per run, so each round starts from the critical values the one before left.
  critical_ = TqmCriticalRec{};
  for (int e = 0; e < 2; ++e) {
    critical_.SetCriticalPieceA(e, 1);
    critical_.SetCriticalPieceB(e, 1);
  }
  bool converged = false;
  bool near = false;
  int nearCount = 0;
  rounds_ = 0;
  for (int i = 0;; ++i) {
    rounds_ = i + 1;
    TklMDLMultiConduit& reference = ReferenceConduit();
    TklMDLMultiConduit& adjusted = AdjustedConduit();
    reference.Invalidate();
    adjusted.Invalidate();
    std::array<bool, 2> found{};
    for (int e = 0; e < 2; ++e) {
      TklCriticalAngles::Compute(reference, adjusted, e, relation_, pairs_[static_cast<std::size_t>(e)], critical_);
      found[static_cast<std::size_t>(e)] = pairs_[static_cast<std::size_t>(e)].CriticalFound != 0;
    }
    if (!(found[0] && found[1])) {
      if (!roundContact_) {
        // The section change stays: it is the whole answer to a joint
        // without critical points.
        done_ = 0;
        ApplySectionChange();
        return false;
      }
      // Two centred round parts can still touch without critical points, so both pairs of angles
      // are set a quarter turn to either side, even where one point was found.
      constexpr double kHalfPi = std::numbers::pi / 2;
      critical_.SetCriticalAngleA(0, kHalfPi);
      critical_.SetCriticalAngleB(0, kHalfPi);
      critical_.SetCriticalAngleA(1, -kHalfPi);
      critical_.SetCriticalAngleB(1, -kHalfPi);
      // Gives up when the reference is too close to the crossing: with half angle 0 and radius 5
      // it must be at least 5 away.
      if (std::cos(pairs_[0].GeneratorHalfAngle) * pairs_[0].RadiusA >
          std::abs(referencePosition_ - pairs_[0].CrossB)) {
        done_ = 0;
        ApplySectionChange();
        return false;
      }
    }
    for (std::size_t j = 0; j < 2; ++j) {
      TqmFacePairRec& pair = pairs_[j];
      const int e = static_cast<int>(j);
      if (pair.OtherHasFaces) {
        FaceTangentDiameter(pair, tangentDiameter_[j], tangentPosition_[j], critical_.CriticalAngleA(e),
                            critical_.CriticalAngleB(e));
      } else if (found[j]) {
        TangentDiameter(pair, tangentDiameter_[j], tangentPosition_[j], critical_.CriticalAngleA(e),
                        critical_.CriticalAngleB(e));
      } else {
        roundContact_ = IsRoundContact(reference, adjusted) ? 1 : 0;
        if (!EndContact(pair, tangentDiameter_[j], tangentPosition_[j])) {
          done_ = 0;
          Restore();
          return false;
        }
      }
      // Positive when the end must grow: the diameter that would touch, less the present one.
      delta_[j] = tangentDiameter_[j] - 2 * pair.RadiusB;
    }
    // Angles are brought near 0 before averaging, so that two on either side of 0 do not average
    // to the opposite side. The half angles may be a full turn off, as the corrections use only
    // their sines.
    mean_ = (NormalizeAngleNear(0, critical_.CriticalAngleB(0)) + NormalizeAngleNear(0, critical_.CriticalAngleB(1))) / 2;
    for (int e = 0; e < 2; ++e) halfAngle_[static_cast<std::size_t>(e)] = critical_.CriticalAngleB(e) - mean_;
    // The first three rounds pass whatever their tangent positions are.
    if (i >= 3 && !ReferenceOutside(tangentPosition_[0], tangentPosition_[1])) {
      done_ = 0;
      Restore();
      status_ = kReferenceInside;
      return false;
    }
    result_ = (tangentPosition_[0] + tangentPosition_[1]) / 2;
    // Returns before Adjust, so asking for the position makes no correction; without mode, askOnly
    // has no effect here.
    if (mode_ && askOnly_) {
      done_ = 1;
      return true;
    }
    Adjust();
    // Tested before convergence, so round 49 is the last that can succeed.
    if (AdjustedConduit().HasInvalidDiameter() || i + 1 >= kRoundLimit) {
      done_ = 0;
      Restore();
      status_ = kNotConverged;
      return false;
    }
    const double moved = std::abs(lastDisplacement_);
    const double grown = std::abs(lastDiameterChange_);
    if (moved < kConvergedCorrection && grown < kConvergedCorrection) converged = true;
    if (moved < kNearCorrection && grown < kNearCorrection) near = true;
    // Once set, near stays set, and every later round counts: first near in round 8, the run
    // converges in round 22 at the latest.
    if (near && ++nearCount >= kNearRounds) converged = true;
    if (!converged) done_ = 1;
    // Convergence in round 6 still runs on to round 20, while convergence in round 30 stops at
    // once. An error stops the run in any round.
    if ((converged && i + 1 >= kSettleRounds) || status_ != 0) break;
  }
  // The specific error codes, -11 and below, all leave here as -10.
  if (status_ < kFailed) status_ = kFailed;
  if (status_ != 0) {
    done_ = 0;
    Restore();
    return false;
  }
  return true;
}
