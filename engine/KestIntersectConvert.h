#pragma once
// Converters give every point of a sorted book its drawing position: the
// solid converter keeps the surface positions, the flat converter develops
// the part's surface into the plane (a cylinder into a strip, a cone into a
// sector, a flat face as it is, the pieces of a split conduit side by side).

#include "engine/KestFacePair.h"
#include "foundation/KelVector.h"

#include <array>
#include <unordered_map>
#include <vector>

class TklBISBook;
class TklMDLMultiConduit;
class TklMDLSplitConduit;
class TklPCKPackManager;
class TklPCTPoint;

class TklIntersectConvert {
 public:
  explicit TklIntersectConvert(TklBISBook& book);
  virtual ~TklIntersectConvert() = default;
  TklIntersectConvert(const TklIntersectConvert&) = delete;
  TklIntersectConvert& operator=(const TklIntersectConvert&) = delete;

  TklPCKPackManager& PackManager() const;
  // The current piece's end diameters agree, or it has no taper.
  bool IsCylinder() const;
  TqmPointRec SurfacePoint(double t, double x) const;
  virtual void PrepareConvert();
  void UpdateFace();
  virtual void PlacePoint() {}
  // False when the book is aborted.
  virtual bool Convert();

  const TqmFacePairRec& Development() const { return development_; }
  int UnrolledFace() const { return unrolledFace_; }

 protected:
  // The current piece and its development record.
  void SelectPiece(int face);
  TklBISBook* book_;
  TklMDLMultiConduit* conduit_;
  TklPCTPoint* point_ = nullptr;
  TklMDLSplitConduit* piece_ = nullptr;
  int pieceNumber_ = 0;
  TqmFacePairRec development_{};
  int face_ = 0;
  int unrolledFace_ = 0;
};

class TklSolidIntersectConvert : public TklIntersectConvert {
 public:
  using TklIntersectConvert::TklIntersectConvert;
  static bool ConvertBook(TklBISBook& book);
};

class TklFlatIntersectConvert : public TklIntersectConvert {
 public:
  explicit TklFlatIntersectConvert(TklBISBook& book);
  static bool ConvertBook(TklBISBook& book);
  void PrepareConvert() override;
  void PlacePoint() override;
  bool Convert() override;

  void FaceRotations();
  void FaceOrigins();
  double ArcIntegrand(double dx, double x) const;
  // Along the developed start curve (cylinder) or the sector angle (cone)
  // from angle 0 to X: ArcIntegrand's integral, to 1e-9 of the piece's.
  double ArcLength(double x) const;
  void Develop(TqmPointRec& point, double& rotation, double t, double x) const;
  void MoveToOrigin();

 private:
  struct FaceFrame {
    double Rotation = 0, X = 0, Y = 0, Corner = 0;
  };
  // How far the developed start curve lies off a square cut at X.
  double EndShift(double x) const;
  bool IsRoundPiece() const;
  bool IsObliquePiece() const;
  friend class ConvertArcSpeed;
  double StartDiameter() const;
  // Per piece number, the cumulative integral at the start of each of the
  // panels that hold ArcLength to its tolerance, and the lengths found.
  struct ArcTable {
    std::vector<double> Starts, Sums;
    std::unordered_map<double, double> Known;
  };
  mutable std::vector<ArcTable> arcTables_;

  bool split_ = false;
  int side_ = 1;
  std::vector<FaceFrame> frames_;
};
