#pragma once
// Face hits on a faceted neighbour: B is a ring of flat faces (and, for
// rounded rectangles, round corners), so each of the two hits of a pair
// relation is looked for piece by piece. A piece that rejects the point
// tells in which direction to step round B; a generator parallel to a face
// is resolved by angle nudges, by tilting a round piece, or by the edge
// solve between where the generator's neighbours meet B's neighbouring
// pieces. Every walk stops when it comes back to the piece it started on.
//
// B's pieces are numbered 1..N and every piece number is wrapped into 1..N.

#include "engine/KestPairRelation.h"

#include <array>

class TklFaceHits {
 public:
  explicit TklFaceHits(TqmPairRelationRec& rec);

  // The whole search for both hits of one evaluation.
  void FaceHits();
  // The point of A's generator on hit i's current B piece, with root sign
  // -1 or +1 on a round piece. Found, the rejection side and the position
  // along A are answered; the point's results go into the hit record.
  void PointOnPiece(int i, int sign, bool& found, int& rejectionSide, double& raw, double& positionA);
  // The rejection code of the current point of hit i (0 accepts).
  bool Rejection(int i, double raw, int& code);
  bool FindOnPiece(int i, int& code);
  bool StepPieces(int i, int code);
  void SetHitPiece(int i, int piece);
  void DegeneratePiece(int i, int sign);
  void CornerRules();
  void MoveHit(int i);

  // The lateral edge solve of hit i: its position along A from CrossA.
  double EdgeSolve(int i) const;

 private:
  bool FlatB(int i) const;
  bool FlatA() const;
  int SideCount() const;
  double Nudged(int i, int sign, double theta, bool& found, bool& oneRoot);

  TqmPairRelationRec* rec_;
  // Per hit: found flag and rejection side of the current point, and the
  // root sign it was found with.
  std::array<bool, 2> found_{};
  std::array<int, 2> rejectionSide_{};
  std::array<int, 2> sign_{-1, -1};
  // The root sign of the previous hit of this evaluation.
  int previousSign_ = 0;
};
