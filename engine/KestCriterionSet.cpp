/*
 * Runs a design of criterion parts: nearly all work turns a 1-based index into a part through
 * GetCriterion, then reads or edits that part's conduit, and an index that gives no criterion part
 * is passed over. Match neighbours are kept in the conduit's match link as part IDs, not indexes,
 * so they are translated on the way in and out. Linking first settles a node position between 0
 * and 1 on each part and then hands over to the base class. The list collectors compare parts by
 * pointer. The report texts are one shared static set, filled by Start and emptied by Stop.
 */
#include "engine/KestCriterionSet.h"

#include "engine/KestCriterion.h"
#include "engine/KestMatchManager.h"
#include "engine/KestPartWalk.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "model/KestParts.h"

#include <numbers>
#include <unordered_set>

namespace {

// Holds the texts without owning them. The pointers are null before Start and again after Stop, so
// they are read through Wording.
struct DesignTexts {
  TklText* Heading = nullptr;
  TklText* Description = nullptr;
  TklText* NumberOfParts = nullptr;
};

// The local static is built on the first call, so use during program start-up does not depend on
// the order in which source files are initialised.
DesignTexts& Texts() {
  static DesignTexts texts;
  return texts;
}

// The fallback keeps a report readable when the text is null, as it is before Start.
std::string Wording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// Makes membership tests one hash lookup instead of a scan of the list. List positions count from
// 0 here, unlike the design's part indexes.
std::unordered_set<const Partyp*> SetOf(const TklParts& list) {
  std::unordered_set<const Partyp*> set;
  for (int i = 0; i < list.Count(); ++i) set.insert(list.GetPart(i));
  return set;
}

}  // namespace

std::unique_ptr<Assemblytyp> CritereonSetTyp::CreateEmpty() const { return std::make_unique<CritereonSetTyp>(); }

std::unique_ptr<Partyp> CritereonSetTyp::CreatePart() const { return std::make_unique<CritereonTyp>(); }

void CritereonSetTyp::CreateLinkPair(const Partyp&, int, std::unique_ptr<Linktyp>& linkA,
                                     std::unique_ptr<Linktyp>& linkB, int, const Partyp&) const {
  linkA = std::make_unique<Linktyp>(0);
  linkB = std::make_unique<Linktyp>(0);
}

// True means failure, passed on from the base append before a conduit is touched. The count is
// taken before the append because the copies follow the existing parts: with 3 parts before and 2
// appended, parts 4 and 5 take the conduits of the other's parts 1 and 2.
bool CritereonSetTyp::AppendCopiesOf(const Assemblytyp& other) {
  const int before = PartCount();
  if (Assemblytyp::AppendCopiesOf(other)) return true;
  for (int i = 1; i <= other.PartCount(); ++i) {
    // The other assembly may hold parts of another kind, so each pair is copied only when both
    // sides are criterion parts.
    const auto* source = dynamic_cast<const CritereonTyp*>(other.GetPart(i));
    CritereonTyp* target = GetCriterion(before + i);
    if (source && target) target->GetConduit().Assign(source->GetConduit());
  }
  return false;
}

// Only adds points, so whatever the box already covers stays covered. The end number 0 or 1 serves
// both as the fraction along the axis and as the choice of diameter.
void CritereonSetTyp::GetExtentsRect(TqmExtentsBoxRec& box) const {
  for (int i = 1; i <= PartCount(); ++i) {
    const CritereonTyp* part = GetCriterion(i);
    if (!part) continue;
    const TqmAxisRec& axis = part->GetConduit().GetAxis();
    for (int end = 0; end < 2; ++end) {
      for (int k = 0; k < 4; ++k) {
        // Quarter turns: k = 0 to 3 gives 0, a half pi, pi and one and a half pi.
        const double angle = k * 2 * std::numbers::pi / 4;
        box.AddExtentsBoxPoint(axis.PointAtFraction(end, angle, part->Diameter(end) / 2));
      }
    }
  }
}

void CritereonSetTyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  const auto& texts = Texts();
  writer.WriteLine(prefix + Wording(texts.Heading, "Arclume Design"));
  const std::string description = GetDescription();
  if (!description.empty()) {
    writer.WriteLine(prefix + Wording(texts.Description, "Description") + ": " + description);
  }
  writer.WriteLine(prefix + Wording(texts.NumberOfParts, "Number of Parts") + ":" + std::to_string(PartCount()));
  // The two spaces go in front of the prefix, so each level of nesting shifts the whole line.
  // Parts of every kind report here, in line with the count written above.
  for (int i = 1; i <= PartCount(); ++i) GetPart(i)->WriteReport("  " + prefix, writer);
}

CritereonTyp* CritereonSetTyp::GetCriterion(int i) const {
  // The family byte lies in the line of the ID, which most passes read
  // anyway; the class's constructor sets it, so it answers as a
  // dynamic_cast would.
  Partyp* part = GetPart(i);
  return part && part->Family() == CritereonTyp::kFamily ? static_cast<CritereonTyp*>(part) : nullptr;
}

TklMDLMultiConduit* CritereonSetTyp::GetConduit(int i) const {
  const CritereonTyp* part = GetCriterion(i);
  return part ? &part->GetConduit() : nullptr;
}

void CritereonSetTyp::PrefetchPartsAhead(int i) const {
  // A part's object is asked for twice as far ahead as its conduit, whose
  // address is read from the part once the part is in.
  constexpr int kAhead = 8;
  // Near the end of a pass these indexes run past the last part, so the look-ahead leans on a null
  // result there. At i = 10 it asks for part 26 and for the conduit of part 18, whose own object
  // was asked for at i = 2.
  if (const Partyp* far = GetPart(i + 2 * kAhead)) __builtin_prefetch(far);
  if (const TklMDLMultiConduit* near = GetConduit(i + kAhead)) {
    __builtin_prefetch(near);
    __builtin_prefetch(&near->GetMatchLink());
  }
}

void CritereonSetTyp::CopyProfileAtPosition(int source, int target, int end, double position) {
  const CritereonTyp* from = GetCriterion(source);
  CritereonTyp* to = GetCriterion(target);
  if (from && to) to->SetEndProfile(end, from->ProfileAtFraction(0, 1, position));
}

// ---- recorded match neighbours ----

void CritereonSetTyp::GetMatchLinks(int i, TqmMatchOptionsRec& options) const {
  const TklMDLMultiConduit* conduit = GetConduit(i);
  if (!conduit) return;
  const TqmMatchLinkRec& record = conduit->GetMatchLink();
  options.MatchDisplace = record.Displacement;
  options.MatchDiameter = record.SectionChange;
  options.AngleConstant = record.GetAngleConstant();
  options.SphereMatch = record.GetSphereMatch();
  options.FaceMatch = record.GetFaceMatch();
}

// Compares by ID and looks at both ends, so a part recorded twice is forgotten twice. With IDs 7
// and 9 recorded, forgetting 7 leaves 0 and 9, which then becomes 9 and 0. An index j of 0 or less
// means no neighbour and changes nothing.
void CritereonSetTyp::ForgetNeighbour(int i, int j) {
  TklMDLMultiConduit* conduit = GetConduit(i);
  if (j <= 0 || !conduit) return;
  const std::int32_t id = PartIDAt(j);
  TqmMatchLinkRec record = conduit->GetMatchLink();
  for (int end : {1, 2}) {
    if (record.Neighbour(end) == id) record.SetNeighbour(end, 0);
  }
  // A lone neighbour must stand at end 1, because the collectors below skip a part whose first
  // neighbour is null.
  if (record.Neighbour(1) == 0 && record.Neighbour(2) != 0) {
    record.SetNeighbour(1, record.Neighbour(2));
    record.SetNeighbour(2, 0);
  }
  conduit->SetMatchLink(record);
}

void CritereonSetTyp::ClearMatchNeighbours(int i) {
  TklMDLMultiConduit* conduit = GetConduit(i);
  if (!conduit) return;
  TqmMatchLinkRec record = conduit->GetMatchLink();
  record.SetNeighbour(1, 0);
  record.SetNeighbour(2, 0);
  conduit->SetMatchLink(record);
}

void CritereonSetTyp::SetMatchLinks(int i, int first, int second, const TqmMatchOptionsRec& options) {
  TklMDLMultiConduit* conduit = GetConduit(i);
  if (!conduit) return;
  // Starts from a copy of the stored record, so fields not set below keep their values.
  TqmMatchLinkRec record = conduit->GetMatchLink();
  record.SetNeighbour(1, first > 0 ? PartIDAt(first) : 0);
  record.SetNeighbour(2, second > 0 ? PartIDAt(second) : 0);
  // Two matched parts never record each other.
  if (first > 0) ForgetNeighbour(first, i);
  if (second > 0) ForgetNeighbour(second, i);
  record.SetDisplacement(options.MatchDisplace);
  record.SetSectionChange(options.MatchDiameter);
  record.SetAngleConstant(options.AngleConstant);
  record.SetSphereMatch(options.SphereMatch);
  record.SetFaceMatch(options.FaceMatch);
  conduit->SetMatchLink(record);
}

// Both results are set to 0 before the first exit, so the caller gets defined values even when
// part i has no conduit.
void CritereonSetTyp::GetEndNeighbourIndexes(int i, int& first, int& second) const {
  first = 0;
  second = 0;
  const TklMDLMultiConduit* conduit = GetConduit(i);
  if (!conduit) return;
  const TqmMatchLinkRec& record = conduit->GetMatchLink();
  auto neighbour = [this, i](std::int32_t id) {
    const int index = IndexOfPartID(id);
    // Turns away a part that records itself, an ID that leads to no valid index, and a neighbour
    // without a section. The range test must come before PartHasSection is asked.
    if (index == i || index < 1 || index > PartCount() || !PartHasSection(index)) return 0;
    return index;
  };
  first = neighbour(record.Neighbour(1));
  second = neighbour(record.Neighbour(2));
  // SetMatchLinks stores a second neighbour even when there is no first, and the filter above can
  // drop the first alone, so the order is put right on reading.
  if (first == 0 && second != 0) std::swap(first, second);
}

// ---- relations ----

int CritereonSetTyp::EndLinkKind(int a, int b) const {
  Linktyp* linkA = nullptr;
  Linktyp* linkB = nullptr;
  LinkNodetyp* nodeA = nullptr;
  LinkNodetyp* nodeB = nullptr;
  // FindLinkPair answers true on failure, so an unlinked pair leaves here together with a bad
  // index.
  if (a <= 0 || b <= 0 || !GetPart(a) || !GetPart(b) || FindLinkPair(a, b, linkA, nodeA, linkB, nodeB)) {
    return static_cast<int>(TklEndLinkKind::NotLinked);
  }
  // Nodes 1 and 2 are the part's ends, and a higher index is an inner node. A missing node gets
  // index 0 and so does not count as an end.
  auto isEnd = [](const Partyp* part, const LinkNodetyp* node) {
    const int index = node ? part->IndexOfNode(node) : 0;
    return index == 1 || index == 2;
  };
  const bool endA = isEnd(GetPart(a), nodeA);
  const bool endB = isEnd(GetPart(b), nodeB);
  // The kind is seen from part a. If a is linked at its node 2 and b at its node 5 the result is
  // Tee, with the roles swapped it is TeeOn, and two inner nodes leave Junction.
  TklEndLinkKind kind = TklEndLinkKind::Junction;
  if (endA && endB) {
    kind = TklEndLinkKind::Bend;
  } else if (endA) {
    kind = TklEndLinkKind::Tee;
  } else if (endB) {
    kind = TklEndLinkKind::TeeOn;
  }
  return static_cast<int>(kind);
}

bool CritereonSetTyp::RelateParts(int a, int b, TqmEndRelationRec& relation) const {
  // Cleared first, so the caller never reads an earlier relation when either part is not a
  // criterion part. False therefore covers that case as well as b not being earlier.
  relation = TqmEndRelationRec{};
  const CritereonTyp* partA = GetCriterion(a);
  const CritereonTyp* partB = GetCriterion(b);
  return partA && partB && partA->EndRelationTo(*partB, relation);
}

void CritereonSetTyp::RelationFlags(int a, int b, int& facingA, int& facingB) const {
  TqmEndRelationRec relation{};
  // The returned order is not needed here. If either part is missing, the facing ends are those of
  // the cleared relation.
  RelateParts(a, b, relation);
  const CritereonTyp* partA = GetCriterion(a);
  const CritereonTyp* partB = GetCriterion(b);
  if (partA && partB) {
    CompleteEndRelation(relation, partA->GetConduit().GetAxisPoints(), partB->GetConduit().GetAxisPoints());
  }
  facingA = relation.ThisFacingEnd;
  facingB = relation.OtherFacingEnd;
}

int CritereonSetTyp::AutoMatch() { return TklMatchManager::AutoMatch(*this); }

bool CritereonSetTyp::PartHasSection(int i) const {
  const CritereonTyp* part = GetCriterion(i);
  return part && part->HasSection();
}

bool CritereonSetTyp::AnyAxisPointsDiffer() const {
  for (int i = 1; i <= PartCount(); ++i) {
    const CritereonTyp* part = GetCriterion(i);
    if (part && part->AxisPointsDiffer()) return true;
  }
  return false;
}

// ---- linking ----

double CritereonSetTyp::LinkPositionFor(int a, int kind, int b, double position) const {
  // The kind wins over a given position, so the position matters only for other kinds, such as 0.
  if (kind == 1) return 0.0;
  if (kind == 2) return 1.0;
  // A position of 0 counts as given; only a negative one asks for the geometry.
  if (position >= 0.0) return position;
  const CritereonTyp* partA = GetCriterion(a);
  const CritereonTyp* partB = GetCriterion(b);
  if (!partA || !partB) return 0.0;
  const TqmAxisRec& axisA = partA->GetConduit().GetAxis();
  const TqmAxisRec& axisB = partB->GetConduit().GetAxis();
  const double length = DistanceXYZ(axisA.Start, axisA.End);
  // An axis without length has no direction and would make the division below a division by zero.
  if (SameFloat(length, 0.0)) return 0.0;
  TqmXYZArray p{};
  TqmXYZArray q{};
  // A point-like b gives its foot on a's line.
  ClosestPointsOfLinesXYZ(axisA.Start, axisA.End, axisB.Start, axisB.End, p, q);
  // Turns the distance into a fraction of a's axis: a point 3 along an axis of length 12 gives
  // 0.25.
  return DistanceXYZ(axisA.Start, p) / length;
}

// End 0 puts a's node at its start and any other value at its finish. On e the given position
// holds unless it is negative, in which case the geometry decides.
bool CritereonSetTyp::LinkEndToPart(int a, int end, int e, double position) {
  const double onA = LinkPositionFor(a, end == 0 ? 1 : 2, e, -1.0);
  const double onE = LinkPositionFor(e, 0, a, position);
  return LinkPartsAtPositions(a, e, onA, onE);
}

// The counterpart of LinkEndToPart without a chosen position: a is linked where b's axis comes
// closest, b at one of its ends.
bool CritereonSetTyp::LinkPartToEnd(int a, int b, int end) {
  const double onA = LinkPositionFor(a, 0, b, -1.0);
  const double onB = LinkPositionFor(b, end == 0 ? 1 : 2, a, -1.0);
  return LinkPartsAtPositions(a, b, onA, onB);
}

// Goes by end node numbers, 1 for the start and 2 for the finish, so no position has to be worked
// out.
bool CritereonSetTyp::LinkPartEnds(int a, bool aAtFinish, int b, bool bAtFinish) {
  return LinkPartNodes(a, b, aAtFinish ? 2 : 1, bAtFinish ? 2 : 1);
}

// End 0 means the whole part here, whereas in LinkEndToPart it means the start. Other values
// change nothing.
void CritereonSetTyp::UnlinkPartEnd(int i, int end) {
  if (end == 0) {
    UnlinkPartFromAll(i);
  } else if (end == 1 || end == 2) {
    UnlinkNodeOfPart(i, end);
  }
}

// Kind 0 leaves each position to its own sign: with 0.3 and -1, a is linked at 0.3 and b where a's
// axis comes closest.
bool LinkPartsAtGivenPositions(CritereonSetTyp& design, int a, int b, double positionA, double positionB) {
  const double onA = design.LinkPositionFor(a, 0, b, positionA);
  const double onB = design.LinkPositionFor(b, 0, a, positionB);
  return design.LinkPartsAtPositions(a, b, onA, onB);
}

// ---- free ends and neighbour lists ----

void CritereonSetTyp::CollectFreeEndNodeSets(TklLinkNodesSet& sets) const {
  for (int i = 1; i <= PartCount(); ++i) {
    const Partyp* part = GetPart(i);
    // A part linked only at an inner node still yields both its ends, while two linked nodes rule
    // it out wherever they lie.
    if (part->LinkedNodeCount() > 1) continue;
    for (int n : {1, 2}) {
      LinkNodetyp* node = part->GetNode(n);
      if (!node || node->HasLinks()) continue;
      auto set = std::make_unique<TklLinkNodes>();
      set->AddNode(node);
      sets.Add(std::move(set));
    }
  }
}

void CritereonSetTyp::DrawFreeEnds(TklCADStream& stream) const {
  TklLinkNodesSet sets;
  CollectFreeEndNodeSets(sets);
  DrawNodeSetList(stream, sets);
}

void CritereonSetTyp::CollectPartsWithoutNeighbours(TklParts& list) const {
  for (int i = 1; i <= PartCount(); ++i) {
    CritereonTyp* part = GetCriterion(i);
    if (part && !part->HasEndNeighbour()) list.AddPart(part);
  }
}

// Goes one step per call, because parts added during the pass do not count as listed. If B records
// listed part A and C records B, this call adds B, and C follows only once B is in the list.
void CritereonSetTyp::CollectNeighbourChains(const TklParts& listed, TklParts& added) const {
  const std::unordered_set<const Partyp*> inListed = SetOf(listed);
  std::unordered_set<const Partyp*> inAdded = SetOf(added);
  for (int i = 1; i <= PartCount(); ++i) {
    PrefetchPartsAhead(i);
    CritereonTyp* part = GetCriterion(i);
    if (!part || inListed.contains(part) || inAdded.contains(part)) continue;
    CritereonTyp* first = nullptr;
    CritereonTyp* second = nullptr;
    part->GetEndNeighbours(first, second);
    if (!first) continue;
    if (inListed.contains(first) || (second && inListed.contains(second))) {
      added.AddPart(part);
      inAdded.insert(part);
    }
  }
}

void CritereonSetTyp::AddNeighbourChains(TklParts& list) const {
  TklParts added;
  CollectNeighbourChains(list, added);
  list.AddAll(added);
}

// Looks the other way from CollectNeighbourChains: it follows what the listed parts record, not
// who records them.
void CritereonSetTyp::CollectRecordedNeighbours(const TklParts& listed, TklParts& added) const {
  const std::unordered_set<const Partyp*> inListed = SetOf(listed);
  std::unordered_set<const Partyp*> inAdded = SetOf(added);
  // The set grows with the list, so a neighbour shared by two listed parts is added once.
  auto take = [&](CritereonTyp* neighbour) {
    if (!neighbour || inListed.contains(neighbour) || inAdded.contains(neighbour)) return;
    added.AddPart(neighbour);
    inAdded.insert(neighbour);
  };
  for (int i = 0; i < listed.Count(); ++i) {
    const auto* part = dynamic_cast<const CritereonTyp*>(listed.GetPart(i));
    if (!part) continue;
    CritereonTyp* first = nullptr;
    CritereonTyp* second = nullptr;
    part->GetEndNeighbours(first, second);
    if (!first) continue;
    take(first);
    take(second);
  }
}

void CritereonSetTyp::AddRecordedNeighbours(TklParts& list) const {
  TklParts added;
  CollectRecordedNeighbours(list, added);
  list.AddAll(added);
}

// ---- whole-design geometry ----

void CritereonSetTyp::OffsetAllEndSections(double distance) {
  for (int i = 1; i <= PartCount(); ++i) {
    if (CritereonTyp* part = GetCriterion(i)) part->OffsetEndSections(distance);
  }
}

void CritereonSetTyp::ApplyFixedTwists() {
  const int n = PartCount();
  // Turns parts from..n about the joint of parts joint and joint + 1.
  auto turn = [this, n](int joint, int from, double angle) {
    TqmLineRec first{};
    TqmLineRec second{};
    // A joint whose part gives no axis frame is left out, and the later joints are still turned.
    if (!GetPart(joint)->GetAxisFrame(first) || !GetPart(joint + 1)->GetAxisFrame(second)) return;
    TqmLineRec axis{};
    // The axis runs through the start of the second part's frame, along the sum of both unit
    // directions, so it halves the angle between the two parts.
    axis.MakeFromDirection(second.StartPoint(), first.UnitDirection().Plus(second.UnitDirection()), 1.0);
    const TqmMatrixRec rotation = axis.RotationAbout(angle);
    for (int k = from; k <= n; ++k) GetPart(k)->ApplyMatrix(rotation);
  };
  // A design of fewer than eight parts is turned only at the joints it has.
  if (n < 2) return;
  turn(1, 2, 0.042916666666666665);
  // The order matters: each turn carries all later parts along, and the next joint reads its
  // frames from the turned parts. With ten parts the last turn is at joint 7 and moves parts 8 to
  // 10.
  for (int i = 2; i <= 7 && i + 1 <= n; ++i) turn(i, i + 1, 0.10555555555555556);
}

// False also comes back when i is no criterion part or nothing was reached, and the point is then
// left unset, so callers must look at the count too.
bool CritereonSetTyp::CommonMeetingPoint(int i, int& count, TqmPointRec& point) const {
  count = 0;
  const CritereonTyp* own = GetCriterion(i);
  if (!own) return false;
  TklPartSetWalk walk(*this);
  walk.ExpandStart(i);
  // Set before the comparison, so it is right even on the early failure return. It includes
  // reached parts that the loop then skips.
  count = walk.LastPosition();
  const TqmAxisRec& axis = own->GetConduit().GetAxis();
  bool havePoint = false;
  for (int pos = 1; pos <= walk.LastPosition(); ++pos) {
    const int k = walk.IndexAt(pos);
    const CritereonTyp* other = GetCriterion(k);
    if (!other) continue;
    TqmEndRelationRec relation{};
    RelateParts(i, k, relation);
    const TqmAxisRec& otherAxis = other->GetConduit().GetAxis();
    TqmXYZArray p{};
    TqmXYZArray q{};
    ClosestPointsOfLinesXYZ(axis.Start, axis.End, otherAxis.Start, otherAxis.End, p, q);
    // Codes 2 and 3 replace the computed closest point by the exact end of part i's axis. When
    // both ends carry such a code, the finish wins because it is tested last.
    auto joined = [](std::uint8_t code) { return code == 2 || code == 3; };
    if (joined(relation.ThisCodes[1])) p = axis.Start;
    if (joined(relation.ThisCodes[2])) p = axis.End;
    const TqmPointRec meeting{p[0], p[1], p[2], 1};
    // Each meeting point is compared with the one before it. On failure the point still holds the
    // last one that agreed.
    if (havePoint && !SameFloat(meeting.DistanceTo(point), 0.0)) return true;
    point = meeting;
    havePoint = true;
  }
  return false;
}

// The defaults match the fallbacks in WriteReport, so both must be changed together.
void CritereonSetTyp::Start() {
  auto& texts = Texts();
  texts.Heading = CurrentTextClass::CreateText("ARCLUME_DESIGN_STR", "Arclume Design");
  texts.Description = CurrentTextClass::CreateText("DESCRIPTION_STR", "Description");
  texts.NumberOfParts = CurrentTextClass::CreateText("NUMBER_OF_PARTS_STR", "Number of Parts");
}

// The text layer frees the texts.
void CritereonSetTyp::Stop() { Texts() = {}; }
