#pragma once
// What the weld refuses. A duct part whose sizes are not numbers, or that
// has no extent, would develop into nonsense (or stop the weld): it is
// refused before any book reads it, its books fail at once, and its
// neighbours' books weld as if it were not there. The weld of a design
// lists the refused parts with the reason in words. And a book's result
// counts only when it is sound.

#include <cstdint>
#include <string>

class CritereonTyp;
class TklBISBook;

enum class TklWeldRefusal : std::uint8_t {
  None = 0,
  Diameter,
  EndDiameter,
  AxisPoints,
  NoLength,
  SectionSizes,
  SectionAngles,
  // A joint of the part: its reason names the part at the joint.
  JointCannotClose,
  JointRoundMeetsFlat,
  JointInLine,
  JointNotStraight,
  // Found after the weld: a part that was to be developed and was not,
  // with the joint where that failed when the part has only one.
  NoSoundCutAtJoint,
  NoSoundResult,
};

// The first reason the part cannot be welded; None for a part that can, and
// for a centre line (which is never welded).
TklWeldRefusal WeldRefusalOf(const CritereonTyp& part);
inline bool IsWeldRefused(const CritereonTyp& part) { return WeldRefusalOf(part) != TklWeldRefusal::None; }
// The reason in words (a keyed text); empty for None. A joint's reason
// names the part at the joint by its ID.
std::string WeldRefusalText(TklWeldRefusal refusal, std::int32_t jointPartID = 0);

// The book's result: every point finite (in space, developed and along its
// generator), and at least one piece: a PLATE outline that encloses a
// girth above zero (in ring position by position along the part), or a
// FACE strip.
bool WeldResultIsSound(const TklBISBook& book);

// A part the weld left out, by its ID; for a joint's refusal also the ID
// of the part at that joint (0 otherwise).
struct TklRefusedPart {
  std::int32_t PartID = 0;
  TklWeldRefusal Refusal = TklWeldRefusal::None;
  std::string Reason;
  std::int32_t JointPartID = 0;
};

class KestWeldRefusal {
 public:
  // Module start-up: the texts of the reasons.
  static void Start();
  static void Stop();
};
