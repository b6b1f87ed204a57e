/*
 * Implements a duct part as a shell around a conduit, which holds the axis, diameters, profiles
 * and match link, while the base part holds the nodes and links. Edits of the axis copy the axis
 * record, alter it and hand it back to the conduit; most other edits call the conduit and then
 * Changed. Nodes are kept as fractions of the axis, so they follow when the ends move; node 1
 * stands for the start and node 2 for the finish. Without a section the part is named, reported
 * and drawn as a centre line. Questions about neighbours go through the owning design and answer
 * none or false without one.
 */
#include "engine/KestCriterion.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelNodeEntity.h"
#include "engine/KestCriterionSet.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "model/KestSection.h"

#include <algorithm>
#include <cmath>

namespace {

// The two helpers convert between the array form and the point record. Point sets the record's
// fourth member to 1, and XYZ drops it.
TqmXYZArray XYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }
TqmPointRec Point(const TqmXYZArray& a) { return TqmPointRec{a[0], a[1], a[2], 1}; }

// Null for a null part as well as for one of another kind, so callers need just one test.
const CritereonTyp* AsCriterion(const Partyp* part) { return dynamic_cast<const CritereonTyp*>(part); }

}  // namespace

// The conduit is made with the part and told which part it belongs to. The methods below use it
// without a null test, so it must stay set for the whole life of the part.
CritereonTyp::CritereonTyp() : conduit_(std::make_unique<TklMDLMultiConduit>()) {
  SetFamily(kFamily);
  conduit_->SetPart(this);
}

CritereonTyp::~CritereonTyp() = default;

// The order of the two calls matters: EndNode takes node 1 as the start and node 2 as the finish.
std::unique_ptr<CritereonTyp> CritereonTyp::CreateDefault() {
  auto part = std::make_unique<CritereonTyp>();
  part->AddNode(0.0);
  part->AddNode(1.0);
  return part;
}

// Sets the axis but adds no nodes of its own, unlike CreateDefault. SetLength and EndNode need
// nodes, so they must come from elsewhere first.
std::unique_ptr<CritereonTyp> CritereonTyp::CreateFromPoints(const TqmPointRec& start, const TqmPointRec& finish) {
  auto part = std::make_unique<CritereonTyp>();
  TqmAxisRec axis{};
  part->conduit_->SetAxis(axis.MakeFromTwoPoints(start, finish));
  return part;
}

std::unique_ptr<Partyp> CritereonTyp::Create() const { return std::make_unique<CritereonTyp>(); }

// Copies the conduit alone; nodes, links and the other state of the base part stay behind. Use
// Assign where these are wanted too.
std::unique_ptr<Partyp> CritereonTyp::CreateGeometryCopy() const {
  auto copy = std::make_unique<CritereonTyp>();
  copy->conduit_->Assign(*conduit_);
  return copy;
}

// ---- overrides of the part ----

bool CritereonTyp::IsModified() const { return Partyp::IsModified() || conduit_->IsChanged(); }

// Both flags must move together: IsModified also asks the conduit, so clearing only the base flag
// would leave the part modified.
void CritereonTyp::SetModified(std::uint8_t flag) {
  Partyp::SetModified(flag);
  conduit_->SetAllChanged(flag != 0);
}

// Compares conduits only; a difference in nodes or links does not count here.
bool CritereonTyp::SameAs(const Partyp& other) const {
  const CritereonTyp* criterion = AsCriterion(&other);
  return criterion && conduit_->SameAs(*criterion->conduit_);
}

void CritereonTyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  if (HasSection()) {
    WriteSectionedReport(prefix, writer);
  } else {
    WriteCentreLineReport(prefix, writer);
  }
}

// A part of another kind still hands over its base state, and the conduit then stays as it is.
void CritereonTyp::Assign(const Partyp& other) {
  Partyp::Assign(other);
  if (const CritereonTyp* criterion = AsCriterion(&other)) conduit_->Assign(*criterion->conduit_);
}

// More than the nodes is taken over: the conduit of the other part replaces this one's geometry as
// well.
void CritereonTyp::MergeNodesFrom(const Partyp& other) {
  Partyp::MergeNodesFrom(other);
  if (const CritereonTyp* criterion = AsCriterion(&other)) conduit_->Assign(*criterion->conduit_);
}

// The conduit's own name comes first. Otherwise the name is made from the position in the owner,
// such as the prefix followed by -3, so it changes when the parts are reordered. Index 0 means the
// part is in no owner and gives an empty name.
std::string CritereonTyp::GetName() const {
  if (!conduit_->GetName().empty()) return conduit_->GetName();
  const int index = IndexInOwner();
  if (index == 0) return {};
  return (HasSection() ? GetNamePrefix() : LineWord()) + "-" + std::to_string(index);
}

void CritereonTyp::SetName(const std::string& name) { conduit_->SetName(name); }

void CritereonTyp::Translate(const TqmVectorRec& v) { conduit_->MoveBy(v); }

// Only the axis is transformed. A scaling matrix would leave the diameters as they are; ScaleAbout
// is the call for that.
void CritereonTyp::ApplyMatrix(const TqmMatrixRec& matrix) {
  TqmAxisRec moved{};
  conduit_->GetAxis().TransformedBy(matrix, moved);
  conduit_->SetAxis(moved);
}

void CritereonTyp::ScaleAbout(const TqmPointRec& point, double factor) {
  conduit_->ScaleAbout(point, factor);
  Changed();
}

// Turns the part about its reference node. Both distances are measured before an end moves. With
// the reference at the origin, the start 2 behind, the finish 3 ahead and the direction (0, 0, 5),
// the ends become (0, 0, -2) and (0, 0, 3). The distances have no sign, so the length is kept only
// when the reference lies between the ends.
void CritereonTyp::SetDirection(const TqmVectorRec& direction) {
  const TqmPointRec r = GetReferenceNodePoint();
  const double a = r.DistanceTo(StartPointRec());
  const double b = r.DistanceTo(FinishPointRec());
  const TqmVectorRec u = direction.Normalized();
  SetAxisPoint(0, XYZ(r.Plus(u.Scaled(-a))));
  SetEndPoint(1, XYZ(r.Plus(u.Scaled(b))));
}

TqmVectorRec CritereonTyp::GetDirection() const { return GetAxisVector(); }

// A node number below 1 means that none is given. If exactly one node is linked, that link decides
// what stays in place, so that the joint is disturbed as little as the request allows.
void CritereonTyp::SetLength(double length, int node) {
  LinkNodetyp* given = node >= 1 ? GetNode(node) : nullptr;
  if (LinkedNodeCount() == 1) {
    LinkNodetyp* linked = FirstLinkedNode();
    if (!given || given == linked) {
      SetLengthAbout(linked, length);
    } else {
      SetLengthBetween(linked, given, length);
    }
    return;
  }
  // With no linked node or several, the axis is scaled about the given node, or about node 1 if
  // none was given.
  SetLengthAbout(given ? given : GetNode(1), length);
}

bool CritereonTyp::GetAxisFrame(TqmLineRec& line) const {
  line.MakeFromPoints(StartPointRec(), FinishPointRec());
  return true;
}

// Runs between axis points 0 and 1, while GetAxisFrame runs from start to finish. Don't swap them:
// the axis has a third point that can differ from the second.
bool CritereonTyp::GetLinkFrame(TqmLineRec& line) const {
  line.MakeFromPoints(AxisPoint0(), AxisPoint1());
  return true;
}

bool CritereonTyp::IsCentreLine() const { return !HasSection(); }

double CritereonTyp::PositionToDistance(double position) const { return position * Length(); }

// The inverse of PositionToDistance: on a length of 4, distance 1 gives 0.25. An axis of no length
// answers 0 to avoid dividing by zero.
double CritereonTyp::DistanceToPosition(double distance) const {
  const double length = Length();
  return SameFloat(length, 0.0) ? 0.0 : distance / length;
}

bool CritereonTyp::GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const {
  point = Point(InterpolateXYZ(GetStartPoint(), GetFinishPoint(), node.GetPosition()));
  return true;
}

// The position goes on as it was found, with no limit to 0 to 1 applied here, and the answer is
// true in every case.
bool CritereonTyp::NodeAtPoint(const TqmPointRec& point, LinkNodetyp*& node) const {
  // Finding a node may add one: the part's nodes change, its geometry not.
  node = const_cast<CritereonTyp*>(this)->GetOrAddNodeAt(AxisPositionOfPoint(point));
  return true;
}

double CritereonTyp::AxisPositionOfPoint(const TqmPointRec& point) const {
  TqmLineRec axis{};
  GetAxisFrame(axis);
  return axis.FractionAlong(point);
}

// Nodes 1 and 2 are the ends and must stay, or EndNode would take another node for an end. A node
// with links stays too, since removing it would cut the joint.
bool CritereonTyp::CanRemoveNode(const LinkNodetyp& node) const {
  if (node.HasLinks()) return false;
  const int index = IndexOfNode(&node);
  return index != 1 && index != 2;
}

// Reads Start and End straight from the conduit's axis, where GetNodePoint uses the part's start
// and finish.
void CritereonTyp::GetNodeLocation(const LinkNodetyp& node, TqmPointRec& location) const {
  const TqmAxisRec& axis = conduit_->GetAxis();
  location = Point(InterpolateXYZ(axis.Start, axis.End, node.GetPosition()));
}

// True means failure, and the conduit's block precedes the base part's data. The conduit is
// already replaced when the second read begins, so a failure there leaves the new geometry in
// place.
bool CritereonTyp::ReadFromFile(VersionFiletyp& file, Assemblytyp* design) {
  return conduit_->ReadFrom(file) || Partyp::ReadFromFile(file, design);
}

// The order must match ReadFromFile.
bool CritereonTyp::WriteToFile(VersionFiletyp& file) const {
  return conduit_->WriteTo(file) || Partyp::WriteToFile(file);
}

// The conduit's state is copied only from a part of the same kind; the base's own answer is not
// passed on.
bool CritereonTyp::CopyStateFrom(const Partyp& other) {
  Partyp::CopyStateFrom(other);
  if (const CritereonTyp* criterion = AsCriterion(&other)) conduit_->CopyStateFrom(*criterion->conduit_);
  return true;
}

void CritereonTyp::DrawRepresentation(TklCADStream& stream) {
  if (HasSection()) {
    Partyp::DrawRepresentation(stream);
    return;
  }
  stream.DrawWithColorPacket(CentreLinePacket(), [this](TklCADStream& inner) { DrawBase(inner); });
}

// ---- axis and ends ----

CritereonSetTyp* CritereonTyp::OwnerSet() const { return dynamic_cast<CritereonSetTyp*>(GetOwner()); }

// Moves one of the three axis points, 0 to 2, and leaves the others. SetAxis is the way in, so
// that the conduit itself receives the change.
void CritereonTyp::SetAxisPoint(int i, const TqmXYZArray& xyz) {
  TqmAxisRec axis = conduit_->GetAxis();
  axis.SetPoint(i, xyz);
  conduit_->SetAxis(axis);
}

// End 1 moves axis points 1 and 2 to the same place, so a difference between them is lost. End 0
// moves point 0 only, and other numbers do nothing.
void CritereonTyp::SetEndPoint(int end, const TqmXYZArray& xyz) {
  if (end == 0) {
    SetAxisPoint(0, xyz);
  } else if (end == 1) {
    TqmAxisRec axis = conduit_->GetAxis();
    axis.SetPoint(1, xyz);
    axis.SetPoint(2, xyz);
    conduit_->SetAxis(axis);
  }
}

void CritereonTyp::SetAxisFromFrame(const TqmLineRec& line) {
  SetStartPoint(XYZ(line.StartPoint()));
  SetFinishPoint(XYZ(line.EndPoint()));
}

double CritereonTyp::Length() const { return DistanceXYZ(GetStartPoint(), GetFinishPoint()); }

void CritereonTyp::SetAngleStep(double step) {
  conduit_->SetAngleStep(step);
  Changed();
}

void CritereonTyp::SetDiameter(int end, double value) {
  conduit_->SetDiameter(end, value);
  Changed();
}

LinkNodetyp* CritereonTyp::EndNode(int end) const {
  if (end == 0) return GetNode(1);
  if (end == 1) return GetNode(2);
  return nullptr;
}

bool CritereonTyp::AxisPointsDiffer() const { return !SamePointXYZ(GetAxisPoint1(), GetAxisPoint2()); }

// The diameter runs evenly along the axis: with 100 at the start and 60 at the finish, a point a
// quarter along gives (100 - 40 * 0.25) / 2 = 45. Beyond the ends the same line is continued, as
// far as the position allows.
double CritereonTyp::RadiusAtPoint(const TqmPointRec& point) const {
  const double t = AxisPositionOfPoint(point);
  return (StartDiameter() + (FinishDiameter() - StartDiameter()) * t) / 2;
}

// The node keeps its place and both ends move in proportion to their distance from it.
void CritereonTyp::SetLengthAbout(LinkNodetyp* node, double length) {
  if (!node) return;
  TqmPointRec q{};
  GetNodePoint(*node, q);
  const TqmXYZArray centre = XYZ(q);
  const double span = DistanceXYZ(centre, GetStartPoint()) + DistanceXYZ(centre, GetFinishPoint());
  // A part of no length has no direction to grow in.
  if (SameFloat(span, 0.0)) return;
  // The span is the present length when the node lies between the ends. With the start at 0, the
  // finish at 4, the node at 1 and a wanted length of 8, the factor is 2, so the start goes to -1
  // and the finish to 7.
  const double f = length / span;
  // Scaling every axis point about the node keeps an oblique start as it is.
  TqmAxisRec axis = conduit_->GetAxis();
  for (int i = 0; i < 3; ++i) {
    axis.SetPoint(i, OffsetPointXYZ(ZeroXYZ, ScaleXYZ(VectorFromToXYZ(centre, axis.GetPoint(i)), f), centre));
  }
  conduit_->SetAxis(axis);
}

// One end moves along the present direction and the opposite end stays. With the ends at 0 and 4
// and a length of 6, either the start goes to -2 or the finish to 6. An inner node keeps its
// fraction, not its place.
void CritereonTyp::SetLengthBetween(LinkNodetyp* fixed, LinkNodetyp* given, double length) {
  if (!fixed || !given) return;
  const TqmXYZArray u = UnitDirectionXYZ(GetStartPoint(), GetFinishPoint());
  const int fixedIndex = IndexOfNode(fixed);
  const int givenIndex = IndexOfNode(given);
  // The start moves if it is the given node. If neither node is the start, the given one's side
  // decides: it moves the start when it lies before the fixed node. A fixed start always means
  // that the finish moves.
  bool moveStart = givenIndex == 1;
  if (givenIndex != 1 && fixedIndex != 1) moveStart = given->GetPosition() < fixed->GetPosition();
  if (moveStart) {
    SetAxisPoint(0, OffsetPointXYZ(ZeroXYZ, ScaleXYZ(u, -length), GetFinishPoint()));
  } else {
    SetEndPoint(1, OffsetPointXYZ(ZeroXYZ, ScaleXYZ(u, length), GetStartPoint()));
  }
}

// Forward points from axis point 0 to point 1, otherwise back; only the direction of the axis is
// used, not its length.
TqmVectorRec CritereonTyp::ScaledEndVector(bool forward, double length) const {
  const TqmVectorRec v = forward ? AxisPoint0().VectorTo(AxisPoint1()) : AxisPoint1().VectorTo(AxisPoint0());
  return v.Normalized().Scaled(length);
}

// The largest of both diameters and the distance to axis point 2 sets the size, so short wide
// parts count by their width: 200, 150 and 900 with factor 1.5 give 1350.
double CritereonTyp::ExtentTimes(double factor) const {
  return std::max({StartDiameter(), FinishDiameter(), DistanceToAxisPoint2()}) * factor;
}

TqmMatrixRec CritereonTyp::ExtentOffsetMatrix(bool forward, double factor) const {
  TqmMatrixRec m{};
  return m.MakeTranslation(ExtentVector(forward, factor));
}

// ---- neighbours ----

void CritereonTyp::CollectSectionedNeighbours(TklParts& list) const {
  // Linked parts go into a local list first, and the matches are appended to the caller's list,
  // which is not cleared. These lists count from 0, while nodes and links count from 1.
  TklParts linked;
  CollectDirectlyLinkedParts(linked);
  for (int i = 0; i < linked.Count(); ++i) {
    const CritereonTyp* criterion = AsCriterion(linked.GetPart(i));
    if (criterion && criterion->HasSection()) list.AddPart(linked.GetPart(i));
  }
}

bool CritereonTyp::HasSectionedNeighbour() const {
  TklParts list;
  CollectSectionedNeighbours(list);
  for (int i = 0; i < list.Count(); ++i) {
    // The part itself may be in the list and must not count as its own neighbour.
    if (list.GetPart(i) != this) return true;
  }
  return false;
}

// Walks the links node by node and stops at the first match, looking each partner up in the design
// by its ID. An ID that leads to no part of this kind is passed over.
bool CritereonTyp::HasLinkedSectionedCriterion() const {
  const Assemblytyp* design = GetOwner();
  if (!design) return false;
  for (int n = 1; n <= NodeCount(); ++n) {
    const LinkNodetyp* node = GetNode(n);
    for (int k = 1; k <= node->LinkCount(); ++k) {
      const CritereonTyp* partner = AsCriterion(design->PartWithID(node->GetLink(k)->GetPartnerID()));
      if (partner && partner != this && partner->HasSection()) return true;
    }
  }
  return false;
}

// 0 stands for an inner node or none. EndRelationTo uses the result directly as an index, so the
// values 0, 1 and 2 must stay.
int CritereonTyp::EndIndexOfNode(const LinkNodetyp* node) const {
  if (!node) return 0;
  if (node == GetNode(1)) return 1;
  if (node == GetNode(2)) return 2;
  return 0;
}

// The answer tells whether the other part comes earlier in the design, not whether a link was
// found; that shows in the codes. Parts outside a common design give an empty relation and false.
bool CritereonTyp::EndRelationTo(const CritereonTyp& other, TqmEndRelationRec& relation) const {
  relation = TqmEndRelationRec{};
  const Assemblytyp* design = GetOwner();
  const int own = IndexInOwner();
  const int theirs = other.IndexInOwner();
  if (!design || own == 0 || theirs == 0 || other.GetOwner() != design) return false;
  Linktyp* link = nullptr;
  Linktyp* otherLink = nullptr;
  LinkNodetyp* node = nullptr;
  LinkNodetyp* otherNode = nullptr;
  // FindLinkPair answers false when it has found the pair, so the codes are filled on that branch.
  if (!design->FindLinkPair(own, theirs, link, node, otherLink, otherNode)) {
    // Slots 1 and 2 stand for the ends and slot 0 for the body. End to end gives 2 on both sides,
    // body to body 1 on both. An end on a body gives 3 for the end and 4 for the body: own node 2
    // on the other's inner node sets ThisCodes[2] to 3 and OtherCodes[0] to 4.
    const auto c = static_cast<std::size_t>(EndIndexOfNode(node));
    const auto d = static_cast<std::size_t>(other.EndIndexOfNode(otherNode));
    if (c != 0 && d != 0) {
      relation.ThisCodes[c] = 2;
      relation.OtherCodes[d] = 2;
    } else if (c != 0) {
      relation.ThisCodes[c] = 3;
      relation.OtherCodes[0] = 4;
    } else if (d != 0) {
      relation.ThisCodes[0] = 4;
      relation.OtherCodes[d] = 3;
    } else {
      relation.ThisCodes[0] = 1;
      relation.OtherCodes[0] = 1;
    }
  }
  relation.OtherIsEarlier = theirs < own;
  return relation.OtherIsEarlier;
}

// The neighbours are stored as part IDs in the match link and looked up afresh at each call, so a
// part that has left the design can't leave a stale pointer here. ID 0 means none.
void CritereonTyp::GetEndNeighbours(CritereonTyp*& first, CritereonTyp*& second) const {
  first = nullptr;
  second = nullptr;
  const Assemblytyp* design = GetOwner();
  if (!design) return;
  const TqmMatchLinkRec& record = conduit_->GetMatchLink();
  auto neighbour = [design](std::int32_t id) {
    return id == 0 ? nullptr : dynamic_cast<CritereonTyp*>(design->PartWithID(id));
  };
  first = neighbour(record.Neighbour(1));
  second = neighbour(record.Neighbour(2));
}

// Only the first neighbour counts; a second one alone gives false.
bool CritereonTyp::HasEndNeighbour() const {
  CritereonTyp* first = nullptr;
  CritereonTyp* second = nullptr;
  GetEndNeighbours(first, second);
  return first != nullptr;
}

// ---- sections and profiles ----

std::unique_ptr<RadiusRectangleSectionPartyp> CritereonTyp::SectionFromProfile(const TqmEndProfileRec& profile) {
  // Corner is twice the corner radius, and the extras are the straight lengths between corners.
  // The full width is therefore c + w and the full height c + d.
  const double c = profile.Corner;
  const double w = profile.ExtraWidth;
  const double d = profile.ExtraHeight;
  const bool noWidth = SameFloat(w, 0.0);
  const bool noDepth = SameFloat(d, 0.0);
  // Tested before the rectangle, so a profile with all three values zero becomes a circle of no
  // size. With c = 100 and w = 300 and no extra height, the tests below give a wide oval 400 wide
  // with radius 50.
  if (noWidth && noDepth) return std::make_unique<CircleFourSectionPartyp>(c);
  if (SameFloat(c, 0.0)) return std::make_unique<RectangleSectionPartyp>(c + d, c + w);
  if (noDepth) return std::make_unique<WideOvalSectionPartyp>(c + w, c / 2);
  if (noWidth) return std::make_unique<HighOvalSectionPartyp>(c + d, c / 2);
  return std::make_unique<SharedRadiusRectangleSectionPartyp>(c + d, c + w, c / 2);
}

std::unique_ptr<RadiusRectangleSectionPartyp> CritereonTyp::SectionAtEnd(int end) const {
  return SectionFromProfile(GetEndProfile(end));
}

std::unique_ptr<RadiusRectangleSectionPartyp> CritereonTyp::SectionAtPosition(double fraction) const {
  return SectionFromProfile(ProfileAtFraction(0, 1, fraction));
}

// True means refused: the section has no radius-rectangle shape, and nothing was changed.
bool CritereonTyp::SetEndSection(int endNode, const SectionPartyp& section) {
  const auto* shape = dynamic_cast<const RadiusRectangleSectionPartyp*>(&section);
  if (!shape) return true;
  // Corner 1 speaks for all four, since a profile holds a single corner value.
  const double r = shape->Radius(1);
  TqmEndProfileRec profile{};
  // Reverses SectionFromProfile: width 400, height 100 and radius 50 give corner 100, extra width
  // 300 and extra height 0. The limits at 0 below stop a radius larger than half a side from
  // giving a negative straight length.
  profile.Corner = 2 * r;
  profile.ExtraWidth = std::max(0.0, shape->Width() - 2 * r);
  profile.ExtraHeight = std::max(0.0, shape->Height() - 2 * r);
  // The conduit is put into adapter form before a profile is set, and the collapse is asked for
  // only after all wanted ends are done.
  MakeAdapter();
  // Here the ends are named by node, 1 or 2, and turned into end 0 or 1; 0 sets both.
  if (endNode == 1 || endNode == 2) {
    SetEndProfile(endNode - 1, profile);
  } else if (endNode == 0) {
    SetEndProfile(0, profile);
    SetEndProfile(1, profile);
  }
  CollapseRoundAdapter();
  return false;
}

// Refits the caller's section in place, where SectionAtPosition makes a new one whose class
// depends on the profile.
void CritereonTyp::FitSectionAtPosition(RadiusRectangleSectionPartyp& section, double fraction) const {
  const TqmEndProfileRec profile = ProfileAtFraction(0, 1, fraction);
  const double r = profile.Corner / 2;
  // Width and height are the straight lengths plus both corners, as every
  // section made from a profile has them.
  section.SetValues({r, r, r, r}, profile.ExtraHeight + profile.Corner, profile.ExtraWidth + profile.Corner);
}

// Both sections are inflated before either is stored, so a refusal leaves both end profiles
// untouched. True means success here, the reverse of SetEndSection.
bool CritereonTyp::OffsetEndSections(double distance) {
  auto start = StartSection();
  auto finish = FinishSection();
  if (!start->Inflate(distance) || !finish->Inflate(distance)) return false;
  SetEndSection(1, *start);
  SetEndSection(2, *finish);
  return true;
}

// ---- conduit questions ----

TqmVectorRec CritereonTyp::GeneratorVectorAt(int end, int piece, double angle) const {
  return conduit_->GeneratorDirection(end, piece, angle);
}

TqmVectorRec CritereonTyp::SurfaceNormalAt(int piece, double angle) const {
  return conduit_->SurfaceNormal(piece, angle);
}

TqmVectorRec CritereonTyp::RadialDirectionAt(int piece, double angle) const {
  return conduit_->RadialDirection(piece, angle);
}

// Asks for the direction of the face, not for the radial direction that RadialDirectionAt returns.
TqmVectorRec CritereonTyp::OddPieceRadialDirectionAt(int piece, double angle) const {
  return conduit_->FaceDirection(piece, angle);
}

void CritereonTyp::SetEndProfile(int end, const TqmEndProfileRec& profile) {
  conduit_->SetEndProfile(end, profile);
  Changed();
}

void CritereonTyp::CollapseRoundAdapter() {
  conduit_->CollapseRoundAdapter();
  Changed();
}

void CritereonTyp::MakeAdapter() {
  conduit_->MakeAdapter();
  Changed();
}

void CritereonTyp::CopyEndToPart(CritereonTyp& other, int fromEnd, int toEnd) {
  conduit_->CopyEndTo(*other.conduit_, fromEnd, toEnd);
  Changed();
}

void CritereonTyp::CopyEndToOther(int end) {
  conduit_->CopyEndToOther(end);
  Changed();
}

void CritereonTyp::GrowEnd(int end, double delta) {
  conduit_->GrowEnd(end, delta);
  Changed();
}

TqmPointRec CritereonTyp::FillAnglePoint(int piece, double axial, double angle) const {
  return conduit_->Piece(piece)->SurfacePoint(axial, angle);
}

// For callers that already have the sine and cosine; both must belong to the angle that is passed.
TqmPointRec CritereonTyp::FillAnglePoint(int piece, double axial, double angle, double sinAngle,
                                         double cosAngle) const {
  return conduit_->Piece(piece)->SurfacePoint(axial, angle, sinAngle, cosAngle);
}

bool CritereonTyp::PieceFlag(int piece, double& angle) const { return conduit_->Piece(piece)->WrapAngle(angle); }

// Finds where the tapering measures of a faceted section would shrink to nothing, as distances
// along the axis from the start. Slot 0 is for a taper towards the finish, slot 1 for one towards
// the start. The results are cleared first, so a part that isn't faceted reports none.
void CritereonTyp::ApexPositions(bool (&found)[2], double (&positions)[2]) const {
  found[0] = found[1] = false;
  positions[0] = positions[1] = 0.0;
  bool hasSides = false;
  std::int32_t sides = 0;
  SideCount(hasSides, sides);
  if (!IsFacetedSection() || sides == 0) return;
  const double a = DistanceToAxisPoint1();
  // The five section measures of each end whose taper points at an apex.
  std::array<std::array<double, 5>, 2> v{};
  for (int i = 0; i < 2; ++i) {
    const double d = Diameter(i);
    const TqmEndRec record = conduit_->GetEndPair().GetEnd(i);
    const double f = record.CornerRatio;
    // Station 1 gives the aspect of the profile; station 0 is its negation,
    // whose sine would make the measures negative.
    const double theta = record.Station(1);
    // The part of the diameter left after the corner share. With d = 100, a ratio of 0.4, and sine
    // 0.6 and cosine 0.8, the straight part is 60 and the five measures are 40, 76, 88, 36 and 48.
    const double straight = (1 - f) * d;
    v[static_cast<std::size_t>(i)] = {f * d, f * d + straight * std::sin(theta), f * d + straight * std::cos(theta),
                                      straight * std::sin(theta), straight * std::cos(theta)};
  }
  for (std::size_t k = 0; k < 5; ++k) {
    const double p0 = v[0][k];
    const double p1 = v[1][k];
    // A measure that runs evenly from p0 to p1 over the length a is zero at a * p0 / (p0 - p1).
    // With a = 10, the values 4 and 2 give 20, beyond the finish; 2 and 4 give -10, before the
    // start. Nearly equal values are skipped, as they would divide by almost zero and have no
    // apex.
    if (p0 - p1 >= 1e-9) {
      const double candidate = a * p0 / (p0 - p1);
      // Of several measures the largest position is kept here and the smallest in the other
      // branch, so each slot holds the apex farthest out on its side.
      if (!found[0] || candidate > positions[0]) positions[0] = candidate;
      found[0] = true;
    } else if (p1 - p0 >= 1e-9) {
      const double candidate = a * p0 / (p0 - p1);
      if (!found[1] || candidate < positions[1]) positions[1] = candidate;
      found[1] = true;
    }
  }
}

// ---- drawing ----

void CritereonTyp::DrawBase(TklCADStream& stream) {
  // A shown representation is drawn by the base part; the plain line from start to finish is used
  // only when there is none.
  if (GetRepresentation(GetShownRepresentationIndex())) {
    Partyp::DrawRepresentation(stream);
    return;
  }
  stream.DrawLine(StartPointRec(), FinishPointRec());
}

void CritereonTyp::DrawEndNodeMarkers(TklCADStream& stream) const {
  stream.AddEntity(new TklSmallNodeEntity(StartPointRec()), false);
  stream.AddEntity(new TklSmallNodeEntity(FinishPointRec()), false);
}

// Marks every node, inner ones included, where DrawEndNodeMarkers marks just the two ends and
// needs no nodes.
void CritereonTyp::DrawNodeMarkers(TklCADStream& stream) const {
  for (int i = 1; i <= NodeCount(); ++i) {
    TqmPointRec point{};
    GetNodePoint(*GetNode(i), point);
    stream.AddEntity(new TklSmallNodeEntity(point), false);
  }
}
