#pragma once
// Makes one part's end fit a neighbour (the reference part) at their joint:
// the end section is grown, tapered, turned or offset, round by round, until
// the two critical points of the pair lie symmetrically on the neighbour and
// the part's surface just touches it at both. The part's conduit changes in
// place; a run that fails puts back the copy taken at the start, except where
// no critical point is found, which keeps the section change made for it.

#include "engine/KestCriticalAngles.h"
#include "engine/KestEndRecords.h"
#include "engine/KestEndRelation.h"
#include "engine/KestFacePair.h"
#include "foundation/KelObject.h"

#include <array>
#include <cstdint>
#include <memory>

class CritereonSetTyp;
class TklMDLMultiConduit;

class TklMatchAdjuster : public TklEventObject {
 public:
  // Rounds before an unconverged run gives up, and rounds a converged run
  // still runs.
  static constexpr int kRoundLimit = 50;
  static constexpr int kSettleRounds = 20;
  // Rounds within the near tolerance that count as converged.
  static constexpr int kNearRounds = 15;

  // Stop and error codes of Status.
  static constexpr std::int32_t kReferenceInside = 5;
  static constexpr std::int32_t kNotConverged = 7;
  static constexpr std::int32_t kFailed = -10;
  static constexpr std::int32_t kSameTangentPosition = -11;
  static constexpr std::int32_t kSameSines = -12;
  static constexpr std::int32_t kZeroSineProduct = -13;
  static constexpr std::int32_t kTaperWithoutDisplacement = -14;

  // Adjusts part Adjusted of the design to part Reference. AskOnly, Done and
  // Result go back to the caller also when an exception passes.
  static bool Match(CritereonSetTyp& design, int referenceIndex, int adjustedIndex, bool mode, bool& askOnly,
                    bool& done, double& result, const TqmMatchOptionsRec& options);

  TklMatchAdjuster(CritereonSetTyp& design, int referenceIndex, int adjustedIndex, bool mode, bool askOnly,
                   double result, const TqmMatchOptionsRec& options);
  ~TklMatchAdjuster() override;

  virtual TklMDLMultiConduit& ReferenceConduit() const;
  virtual TklMDLMultiConduit& AdjustedConduit() const;
  virtual void Prepare();
  virtual void Restore();
  virtual bool IsRoundContact(const TklMDLMultiConduit& a, const TklMDLMultiConduit& b) const;
  // Which: 0 the whole part, 1 its start end, 2 its finish end.
  virtual void MoveAxisPoints(int which, double distance);
  virtual void DiameterCorrection(int which, double& correction);
  virtual void DisplacementCorrection(int which, double& correction, double& displacement);
  virtual void Adjust();
  virtual void ApplySectionChange();
  virtual bool ReferenceOutside(double p, double q) const;
  virtual bool Iterate();

  const TqmMatchOptionsRec& Options() const { return options_; }
  bool Done() const { return done_ != 0; }
  bool AskOnly() const { return askOnly_ != 0; }
  double Result() const { return result_; }
  std::int32_t Status() const { return status_; }
  int Side() const { return side_; }
  double ReferencePosition() const { return referencePosition_; }
  bool RoundContact() const { return roundContact_ != 0; }
  double LastDisplacement() const { return lastDisplacement_; }
  double LastDiameterChange() const { return lastDiameterChange_; }
  double TangentDiameterAt(int j) const { return tangentDiameter_[j == 1 ? 1 : 0]; }
  double TangentPositionAt(int j) const { return tangentPosition_[j == 1 ? 1 : 0]; }
  double DeltaAt(int j) const { return delta_[j == 1 ? 1 : 0]; }
  double HalfAngleAt(int j) const { return halfAngle_[j == 1 ? 1 : 0]; }
  // Rounds the last Iterate ran.
  int Rounds() const { return rounds_; }
  // Whether the conduit was changed and not put back: a caller shows the
  // part again when it was.
  bool ConduitChanged() const;

 protected:
  // The largest corrections of the round, which decide convergence.
  void RecordCorrections(double displacement, double diameterChange) {
    lastDisplacement_ = displacement;
    lastDiameterChange_ = diameterChange;
  }

 private:
  // The axial distance from Start of Which (0 and 1 the start, 2 the finish).
  double AxialDistance(int which) const;
  void KeepLargest(double& kept, double value) { kept = std::abs(value) > std::abs(kept) ? value : kept; }

  TqmMatchOptionsRec options_;
  std::uint8_t mode_;
  CritereonSetTyp* design_;
  std::int32_t referenceIndex_;
  std::int32_t adjustedIndex_;
  std::uint8_t askOnly_;
  std::uint8_t done_ = 0;
  double result_;
  std::int32_t status_ = 0;
  std::uint8_t side_ = 1;
  double referencePosition_ = 0;
  double lastDisplacement_ = 0;
  double lastDiameterChange_ = 0;
  std::uint8_t roundContact_ = 0;
  std::array<TqmFacePairRec, 2> pairs_{};
  std::array<double, 2> tangentDiameter_{};
  std::array<double, 2> tangentPosition_{};
  std::array<double, 2> delta_{};
  std::array<double, 2> scaled_{};
  std::array<double, 2> halfAngle_{};
  double callerPosition_;
  double mean_ = 0;
  TqmEndRelationRec relation_{};
  std::unique_ptr<TklMDLMultiConduit> saved_;
  TqmCriticalRec critical_{};
  int rounds_ = 0;
};
