#pragma once
// The end relation of two linked parts: at which of its nodes each part is
// linked to the other (link codes per node kind), which end of each faces
// the other, and where along each axis the two parts overlap. The codes come
// from the design's links; the facing ends and positions are completed from
// the two axes. The module also holds the test whether a position on a
// multi-face conduit lies inside a span of face pieces, and the names of the
// relation kinds of two parts.

#include "foundation/KelEulerTransform.h"

#include "foundation/KelMath.h"

#include <array>
#include <cstdint>
#include <string>

// Link codes: 0 none; 1 linked, neither part at an end; 2 end to end; 3 this
// end meets the other part away from its ends; 4 the other's end meets this
// part away from this part's ends. Index 0 is the body (a node that is not
// an end node), 1 the start end node, 2 the finish end node.
struct TqmEndRelationRec {
  std::array<std::uint8_t, 3> ThisCodes{};
  std::array<std::uint8_t, 3> OtherCodes{};
  // 0 the start faces the other part, 1 the finish.
  std::uint8_t ThisFacingEnd = 0;
  std::uint8_t OtherFacingEnd = 0;
  // Distance from each part's start of the middle of the two parts' overlap.
  double ThisPosition = 0.0;
  double OtherPosition = 0.0;
  bool Related = false;
  bool OtherIsEarlier = false;
};

// Relation kinds of two parts, as the criterion design classifies them.
enum class TklEndLinkKind : std::uint8_t { NotLinked = 0, Junction = 1, Bend = 2, Tee = 3, TeeOn = 4 };

inline constexpr int kEndLinkKindCount = 5;

// Fills the facing ends and the positions of the relation from the two axes
// (start, axis point, end each), then lets the link codes override the
// facing ends.
void CompleteEndRelation(TqmEndRelationRec& relation, const TqmXYZTriple& thisAxis, const TqmXYZTriple& otherAxis);
// This part's code at the end (0 start, 1 finish) is 2 or 3; false for any
// other end.
bool EndIsJoined(const TqmEndRelationRec& relation, int end);
bool EitherEndJoined(const TqmEndRelationRec& relation);
// Any end code of either part is 2 or 3.
bool AnyEndJoined(const TqmEndRelationRec& relation);
bool AnyLinkCode(const std::array<std::uint8_t, 3>& codes);
// Whether the angle on the face piece lies inside the span of pieces from
// FirstFace at FirstAngle to LastFace at LastAngle. Mode +1 counts a
// position on the boundary as inside, -1 as outside; OnBoundary tells
// whether it is on the boundary. A span face 0 makes it a plain arc test.
bool PositionInFaceSpan(int face, int mode, int firstFace, int lastFace, bool& onBoundary, double firstAngle,
                        double lastAngle, double scale, double angle);
// The same on the span's arc made ready (ReadyAngleArc): its start and end
// are the first and last angles, its scale the scale.
bool PositionInFaceSpan(int face, int mode, int firstFace, int lastFace, bool& onBoundary, const TklAngleArc& span,
                        double angle);

class KestEndRelation {
 public:
  // The keyed name of a relation kind; empty for another kind.
  static std::string KindName(int kind);
  // Module start-up: the relation-kind names.
  static void Start();
  static void Stop();
};
