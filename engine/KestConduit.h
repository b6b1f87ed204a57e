#pragma once
// Conduits: the surface model of a duct part. A conduit is a straight or
// tapered tube between two end sections along an axis; its section is a
// centre line only, a circle, a regular polygon or a rounded rectangle. For
// intersection and development the multi conduit that a duct part owns is
// split on demand into face pieces: piece 0 stands for the whole tube, and a
// polygon or rounded rectangle adds one piece per flat face and per rounded
// corner. Every piece is a complete conduit, so all later geometry asks one
// question of it: the surface point at an axial distance and an angle.
//
// Angles turn about the axis in the start placement of the axis record, 0 on
// its local +Z (foundation/KelAxis.h).
//
// Threads: a multi conduit's piece cache is guarded by a lock, so pieces may
// be asked for from any thread; every other change of a conduit belongs to
// the thread that owns its design (docs/ARCHITECTURE.md, Threads).

#include "engine/KestEndRecords.h"
#include "foundation/KelAxis.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

class Partyp;
class TklText;
class VersionFiletyp;
class TklMDLSplitConduit;
class TklMDLConeConduit;

// Section kinds: the conduit's SectionKind byte.
enum class TklSectionKind : std::uint8_t {
  CentreLine = 0,
  Cylinder = 1,
  Cone = 2,
  RegularCylinder = 3,
  RegularCone = 4,
  Rectangle = 5,
  Adapter = 6,
  Irregular = 7,
  Oval = 8,
  Root = 9,
};

inline constexpr int kSectionKindCount = 10;

// The profile of one end of a rounded-rectangle section: the corner size
// (diameter of the corner arcs), the straight lengths of the sides centred on
// angles 0 and pi (ExtraWidth) and on pi/2 and 3 pi/2 (ExtraHeight), and the
// diagonal between opposite corner-arc centres plus the corner size.
struct TqmEndProfileRec {
  double Corner = 0.0;
  double ExtraWidth = 0.0;
  double ExtraHeight = 0.0;
  double Diameter = 0.0;
};

class TklMDLConduit : public TklEventObject {
 public:
  virtual void Invalidate() {}
};

class TklMDLMorphConduit : public TklMDLConduit {
 public:
  static constexpr std::int32_t kBlockTag = 2250;
  static constexpr std::uint16_t kMinimumVersion = 400;
  // What a stored angle step and angle range can mean: at most 4096
  // generators a turn, and one turn at most. The book's generator count
  // follows from them, so a file cannot make a weld run without bound.
  static constexpr double kMinAngleStep = 2 * std::numbers::pi / 4096;
  static constexpr double kMaxAngleStep = 2 * std::numbers::pi;
  static constexpr double kMaxAngleSpan = 2 * std::numbers::pi;

  // A cylinder of the default diameter along a zero axis, angles 0 to 2 pi
  // in steps of pi/12.
  TklMDLMorphConduit();
  // The same, then a copy of the source's surface unless NoCopy.
  TklMDLMorphConduit(const TklMDLMorphConduit& source, bool noCopy);

  // The face parameter of a flat side of a rounded rectangle at the local
  // angle, and the section radius there.
  virtual double PlaneFacePoint(double angle, double depth, double span, double corner, double& radius) const;
  // The arc parameter of a rounded corner at the local angle, and the
  // section radius there.
  virtual double CornerPoint(double angle, double depth, double span, double corner, double& radius) const;
  virtual void SetChanged(bool flag);
  // Changed, or the axis record or match link marked changed.
  virtual bool IsChanged() const;
  virtual void SetAllChanged(bool flag);

  std::uint8_t SectionKind() const { return sectionKind_; }
  // Asks for the section kind and the recorded neighbours ahead of a pass
  // that reads them: a hint, nothing is read.
  void AskForKindAndNeighbours() const { __builtin_prefetch(&sectionKind_); }
  void SetSectionKind(std::uint8_t kind);
  // End 0 (start) or 1 (finish).
  double Diameter(int end) const { return diameter_[EndIndex(end)]; }
  void SetDiameter(int end, double value);
  double StartAngle() const { return startAngle_; }
  void SetStartAngle(double angle);
  double EndAngle() const { return endAngle_; }
  void SetEndAngle(double angle);
  double AngleStep() const { return angleStep_; }
  void SetAngleStep(double step);
  double AngleOffset() const { return axis_.AngleOffset; }
  void SetAngleOffset(double angle);
  const TqmAxisRec& GetAxis() const { return axis_; }
  // Copies the whole record, its Modified byte too.
  void SetAxis(const TqmAxisRec& axis);
  TqmXYZTriple GetAxisPoints() const { return {axis_.Start, axis_.AxisPoint, axis_.End}; }
  void SetAxisPoints(const TqmXYZTriple& points);
  // Index 0 Start, 1 AxisPoint, 2 End.
  TqmXYZArray GetAxisPoint(int index) const { return axis_.GetPoint(index); }
  void SetAxisPoint(int index, const TqmXYZArray& point);
  double GetAxisCoordinate(int index, int axis) const { return axis_.GetCoordinate(index, axis); }
  void SetAxisCoordinate(int index, int axis, double value);
  const TqmMatchLinkRec& GetMatchLink() const { return matchLink_; }
  void SetMatchLink(const TqmMatchLinkRec& link);

  virtual void Assign(const TklMDLMorphConduit& other);
  // Same axis (within 1e-9), exactly equal diameters, equal kinds and equal
  // match links.
  virtual bool SameAs(const TklMDLMorphConduit& other) const;
  bool IsAdapterKind() const { return sectionKind_ >= 5 && sectionKind_ <= 9; }
  bool IsCircularKind() const { return sectionKind_ == 1 || sectionKind_ == 2; }
  bool IsRegularKind() const { return sectionKind_ == 3 || sectionKind_ == 4; }
  // 1 circular, 2 regular, 3 adapter, 0 otherwise.
  int KindFamily() const;
  double AxisPointDistance(int index) const { return axis_.PointDistance(0, index); }
  bool HasNoDiameters() const;
  TqmVectorRec AxisVector(int end) const { return axis_.AxisVector(end); }
  TqmLineRec EndLine(int end) const { return axis_.EndLine(end); }
  // Half the angle that one flat face covers.
  virtual double HalfFaceAngle() const { return 0.0; }
  void ScaleAbout(const TqmPointRec& centre, double factor);
  // The axis points moved; the axis record marked modified.
  void MoveBy(const TqmVectorRec& v);
  // A diameter below 0, or below "Root_Radius" for a root section.
  bool HasInvalidDiameter() const;
  TqmEulerTransformRec EulerTransform() const { return axis_.EulerTransform(); }
  TqmXYZArray RadialPoint(const TqmEulerTransformRec& f, const TqmXYZArray& base, double angle, double radius) const {
    return axis_.RadialPoint(f, base, angle, radius);
  }
  // The axis points moved; the axis record's Modified byte untouched.
  void Translate(const TqmVectorRec& v);
  TqmMatrixRec StartPlacement() const { return axis_.StartPlacement(); }
  TqmMatrixRec EndPlacement() const { return axis_.EndPlacement(); }
  TqmMatrixRec ReversedStartPlacement() const { return axis_.ReversedStartPlacement(); }
  TqmMatrixRec EndPlacementCopy() const { return axis_.EndPlacementCopy(); }
  TqmMatrixRec PlacementAtEnd(bool atEnd) const { return axis_.PlacementAtEnd(atEnd); }
  TqmMatrixRec OutwardPlacementAtEnd(bool atEnd) const { return axis_.OutwardPlacementAtEnd(atEnd); }
  TqmMatrixRec PlacementAtFraction(int fromEnd, double f) const { return axis_.PlacementAtFraction(fromEnd, f); }
  void Transform(const TqmMatrixRec& m);
  void ApplyEulerTransform(const TqmEulerTransformRec& f);
  bool EndOffAxis() const { return axis_.EndOffAxis(); }
  // Tag block 2250: failed; a failed read leaves the conduit as it was. A
  // value that is not a finite number, an angle step outside kMinAngleStep
  // to kMaxAngleStep or angles more than kMaxAngleSpan apart are refused.
  virtual bool WriteTo(VersionFiletyp& file) const;
  virtual bool ReadFrom(VersionFiletyp& file);
  virtual bool CopyStateFrom(const TklMDLMorphConduit& /*other*/) { return true; }

  // The keyed name of a section kind; empty for another kind or before
  // start-up.
  static std::string SectionKindName(int kind);
  // The value of "Default_Diameter1".
  static double DefaultDiameter();
  // Module start-up: the section-kind texts, "Default_Diameter1" and the
  // block's field tags.
  static void Start();
  static void Stop();

 protected:
  static std::size_t EndIndex(int end) { return end == 1 ? 1 : 0; }
  TqmAxisRec& Axis() { return axis_; }
  void StoreDiameter(int end, double value) { diameter_[EndIndex(end)] = value; }
  void StoreAngles(double start, double end) {
    startAngle_ = start;
    endAngle_ = end;
  }
  void StoreSectionKind(std::uint8_t kind) { sectionKind_ = kind; }
  void StoreAngleStep(double step) { angleStep_ = step; }
  void StoreMatchLink(const TqmMatchLinkRec& link) { matchLink_ = link; }

 private:
  std::uint8_t changed_ = 1;
  std::array<double, 2> diameter_{};
  double startAngle_ = 0.0;
  double endAngle_;
  double angleStep_;
  TqmAxisRec axis_{};
  // The section kind just before the match record: the sixteen bytes from
  // the kind to the neighbour IDs lie in one line of any object on a
  // 16-byte boundary, so a pass over many conduits' match fields reads one
  // line of each.
  std::uint8_t sectionKind_ = 1;
  TqmMatchLinkRec matchLink_{};
};

class TklMDLMultiConduit : public TklMDLMorphConduit {
 public:
  // The most sides a stored conduit may have: a file asking for more is
  // refused rather than splitting into millions of pieces.
  static constexpr std::int32_t kMaxSideCount = 1024;

  TklMDLMultiConduit();
  TklMDLMultiConduit(const TklMDLMultiConduit& source, bool noCopy);
  ~TklMDLMultiConduit() override;

  // The part that owns the conduit: before any change of the conduit (and
  // so of its pieces) the readers of the part's design stop and wait for
  // their workers. None for a conduit of no part, and for copies.
  void SetPart(const Partyp* part) { part_ = part; }
  // Frees the pieces.
  void Invalidate() override;
  // Also the name, the side count and the end pair of another multi conduit.
  void Assign(const TklMDLMorphConduit& other) override;
  // Also the same corner count and corner ratios at both ends.
  bool SameAs(const TklMDLMorphConduit& other) const override;
  double HalfFaceAngle() const override;
  bool WriteTo(VersionFiletyp& file) const override;
  // Also fails on a side count below 0 or above kMaxSideCount.
  bool ReadFrom(VersionFiletyp& file) override;
  bool CopyStateFrom(const TklMDLMorphConduit& other) override;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name);
  std::int32_t SideCount() const { return sideCount_; }
  void SetSideCount(std::int32_t count);
  const TqmEndPairRec& GetEndPair() const { return endPair_; }
  void SetEndPair(const TqmEndPairRec& pair);
  // Discards the pieces and makes them anew.
  void BuildPieces();
  // Piece 0, or any piece of a conduit without sides, is the whole tube;
  // pieces 1 to N the faces and corners. Built when missing. A piece lives
  // until the next change of the conduit. An index beyond the pieces raises
  // EklListIndexError.
  TklMDLSplitConduit* Piece(int i);
  bool PieceIsPlane(int i);
  double PieceRadialFactor(int i, double angle);
  TqmEndProfileRec GetEndProfile(int end) const;
  void SetEndProfile(int end, const TqmEndProfileRec& profile);
  // An adapter whose corners are whole circles at both ends becomes a cone.
  void CollapseRoundAdapter();
  // Any round or regular section becomes a four-corner adapter.
  void MakeAdapter();
  // The piece of a rounded-rectangle section that the angle falls on at the
  // end, the section radius there and the piece's local parameter.
  void AdapterSectionPoint(int end, double angle, int& piece, double& radius, double& parameter) const;
  void GetSplit(bool& isSplit, std::int32_t& count) const;
  double ProfileExtraHeight(int end) const;
  double ProfileExtraWidth(int end) const;
  double ProfileCorner(int end) const;
  bool PieceIsDegenerate(int i) const;
  // The pieces met walking from piece From towards To in steps of +1 or -1,
  // around 1..N; Last is the last counted face.
  int CountPiecesBetween(int from, int to, int step, int limit, bool countOdd, bool countEven, int& last) const;
  TqmEndProfileRec ProfileAtFraction(int endA, int endB, double f) const;
  // The target's end TargetEnd takes this conduit's end SourceEnd.
  void CopyEndTo(TklMDLMultiConduit& target, int sourceEnd, int targetEnd);
  // The other end takes this end's diameter and end record.
  void CopyEndToOther(int end);
  void GrowEnd(int end, double delta);
  // Unit direction along the piece's generator from the end at the angle.
  TqmVectorRec GeneratorDirection(int end, int piece, double angle);
  TqmVectorRec RadialDirection(int piece, double angle);
  // The radial direction; the centre direction of a flat face for odd pieces.
  TqmVectorRec FaceDirection(int piece, double angle);
  // The direction along the section at the angle, toward larger angles.
  TqmVectorRec TangentDirection(int piece, double angle);
  // The outward unit normal of the piece at the angle.
  TqmVectorRec SurfaceNormal(int piece, double angle);
  int ReservedQuery() const { return 0; }

 private:
  void TellReadersBeforeChange() const;
  // With the lock held.
  void BuildPiecesLocked();
  void FreePiecesLocked();

  // Guards the piece cache (WholePiece and Pieces).
  mutable std::mutex piecesMutex_;
  std::unique_ptr<TklMDLConeConduit> wholePiece_;
  std::vector<std::unique_ptr<TklMDLSplitConduit>> pieces_;
  std::string name_;
  std::int32_t sideCount_ = 0;
  TqmEndPairRec endPair_{};
  const Partyp* part_ = nullptr;
};

// A face piece: a snapshot of its owner's surface, reshaped.
class TklMDLSplitConduit : public TklMDLMorphConduit {
 public:
  TklMDLSplitConduit(const TklMDLMultiConduit& owner, int pieceIndex);

  const TklMDLMultiConduit* Owner() const { return owner_; }
  int PieceIndex() const { return pieceIndex_; }
  virtual void Reshape(int i);
  // The angle taken near the middle of the piece's range; false, leaving it,
  // when it lies outside the range by more than 1e-9.
  bool WrapAngle(double& angle) const;
  virtual bool IsPlane() const { return false; }
  virtual double RadialFactor(double /*angle*/) const { return 1.0; }
  // The fraction of the axis length (Start to AxisPoint); 0 on a zero axis.
  double AxialFraction(double d) const;
  double RadiusAt(double d) const;
  double SurfaceRadius(double d, double angle) const { return RadialFactor(angle) * RadiusAt(d); }
  TqmPointRec SurfacePoint(double d, double angle) const;
  // The same with the angle's sine and cosine already at hand.
  TqmPointRec SurfacePoint(double d, double angle, double sinAngle, double cosAngle) const;
  // What every surface point of the piece needs, whatever the point: made
  // once for many points while the piece stays as it is.
  struct SurfaceFrame {
    double AxisLength = 0;
    TqmMatrixRec Placement{};
  };
  SurfaceFrame MakeSurfaceFrame() const;
  // SurfacePoint through the piece's frame made beforehand.
  TqmPointRec SurfacePoint(const SurfaceFrame& frame, double d, double angle, double sinAngle, double cosAngle) const;

 private:
  const TklMDLMultiConduit* owner_;
  int pieceIndex_;
};

class TklMDLCircularConduit : public TklMDLSplitConduit {
 public:
  using TklMDLSplitConduit::TklMDLSplitConduit;
};

// The whole-tube piece, piece 0.
class TklMDLConeConduit : public TklMDLCircularConduit {
 public:
  using TklMDLCircularConduit::TklMDLCircularConduit;
};

// A rounded corner of a rounded-rectangle section.
class TklMDLAdapterConeConduit : public TklMDLConeConduit {
 public:
  using TklMDLConeConduit::TklMDLConeConduit;
  void Reshape(int i) override;
};

// A flat face: one face of a regular tube of Sides faces.
class TklMDLPlaneConduit : public TklMDLSplitConduit {
 public:
  TklMDLPlaneConduit(const TklMDLMultiConduit& owner, int pieceIndex, int sides);
  int Sides() const { return sides_; }
  bool IsPlane() const override { return true; }
  // cos(pi/Sides) / cos(Angle).
  double RadialFactor(double angle) const override;
  double HalfFaceAngle() const override;

 protected:
  void StoreSides(int sides) { sides_ = sides; }

 private:
  int sides_;
};

// Face i of a regular N-gon.
class TklMDLRegularPlaneConduit : public TklMDLPlaneConduit {
 public:
  using TklMDLPlaneConduit::TklMDLPlaneConduit;
  void Reshape(int i) override;
};

// A flat side of a rounded-rectangle section.
class TklMDLAdapterPlaneConduit : public TklMDLPlaneConduit {
 public:
  using TklMDLPlaneConduit::TklMDLPlaneConduit;
  void Reshape(int i) override;
};
