#include "shapes/KelDialogLobsterFields.h"

#include "drawing/KelCADStream.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "engine/KestMatchManager.h"
#include "foundation/KelUtility.h"
#include "model/KestLink.h"
#include "shapes/KelLobster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

// Named: in a unity build the lobster's own helpers share the unit.
namespace lobster_chain {

constexpr double kTiny = 1e-9;

TqmXYZArray Sub(const TqmXYZArray& a, const TqmXYZArray& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const TqmXYZArray& a, const TqmXYZArray& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const TqmXYZArray& a) { return std::sqrt(Dot(a, a)); }

// The design indexes of the parts linked to part i, each once.
std::vector<int> Partners(const CritereonSetTyp& design, int i) {
  std::vector<int> partners;
  const Partyp* part = design.GetPart(i);
  for (int n = 1; part && n <= part->NodeCount(); ++n) {
    const LinkNodetyp* node = part->GetNode(n);
    for (int k = 1; k <= node->LinkCount(); ++k) {
      const int j = design.IndexOfPartID(node->GetLink(k)->GetPartnerID());
      if (j >= 1 && j != i && std::find(partners.begin(), partners.end(), j) == partners.end()) partners.push_back(j);
    }
  }
  return partners;
}

// The end of the part (0 or 1) nearer to the point.
int NearerEnd(const CritereonTyp& part, const TqmXYZArray& point) {
  return Length(Sub(part.GetEndPoint(1), point)) < Length(Sub(part.GetEndPoint(0), point)) ? 1 : 0;
}

// The end of the part nearer to either end of the other part.
int EndFacing(const CritereonTyp& part, const CritereonTyp& other) {
  const int towards0 = NearerEnd(part, other.GetEndPoint(0));
  const int towards1 = NearerEnd(part, other.GetEndPoint(1));
  const double d0 = Length(Sub(part.GetEndPoint(towards0), other.GetEndPoint(0)));
  const double d1 = Length(Sub(part.GetEndPoint(towards1), other.GetEndPoint(1)));
  return d0 <= d1 ? towards0 : towards1;
}

// The leg's facing end moved to the corner: the leg is whole again.
void ExtendLeg(CritereonTyp& leg, int facing, const TqmXYZArray& corner) {
  LobsterTyp::Segment data;
  data.Start = facing == 0 ? corner : leg.GetEndPoint(0);
  data.End = facing == 1 ? corner : leg.GetEndPoint(1);
  data.Diameter0 = leg.Diameter(0);
  data.Diameter1 = leg.Diameter(1);
  data.AxisAngle = leg.GetAxisAngle();
  LobsterTyp::ApplySegment(leg, data);
}

// The chain replaced by a bend of the segments; false when it cannot be
// built (the design may then be half changed: callers try a clone first).
bool RebuildInto(CritereonSetTyp& design, int legA, int legB, int segments) {
  std::vector<int> chain;
  if (segments < 1 || !DialogLobsterSegmentsField::FindChain(design, legA, legB, chain)) return false;
  CritereonTyp* a = design.GetCriterion(legA);
  CritereonTyp* b = design.GetCriterion(legB);
  const int facingA = EndFacing(*a, *design.GetCriterion(chain.front()));
  const int facingB = EndFacing(*b, *design.GetCriterion(chain.back()));
  // The corner where the legs' axes meet, and the radius the chain follows.
  const TqmXYZArray pA = a->GetEndPoint(facingA), farA = a->GetEndPoint(1 - facingA);
  const TqmXYZArray pB = b->GetEndPoint(facingB), farB = b->GetEndPoint(1 - facingB);
  const TqmXYZArray u = Sub(pA, farA), v = Sub(pB, farB), w = Sub(pA, pB);
  const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v);
  const double denominator = uu * vv - uv * uv;
  if (!(denominator > kTiny * uu * vv)) return false;
  const double s = (uv * Dot(v, w) - vv * Dot(u, w)) / denominator;
  const TqmXYZArray corner{pA[0] + s * u[0], pA[1] + s * u[1], pA[2] + s * u[2]};
  const TqmXYZArray toA = Sub(farA, corner), toB = Sub(farB, corner);
  const double theta = std::acos(std::clamp(Dot(toA, toB) / (Length(toA) * Length(toB)), -1.0, 1.0));
  const double radius = Length(Sub(pA, corner)) * std::tan(theta / 2);
  if (!std::isfinite(radius) || !(radius > 0)) return false;

  const std::int32_t idA = a->GetID(), idB = b->GetID();
  std::vector<std::int32_t> doomed;
  for (int index : chain) doomed.push_back(design.GetPart(index)->GetID());
  for (std::int32_t id : doomed) design.DeletePart(design.IndexOfPartID(id));
  const int newA = design.IndexOfPartID(idA), newB = design.IndexOfPartID(idB);
  ExtendLeg(*design.GetCriterion(newA), facingA, corner);
  ExtendLeg(*design.GetCriterion(newB), facingB, corner);
  if (design.LinkPartEnds(newA, facingA == 1, newB, facingB == 1)) return false;
  LobsterTyp bend;
  bend.SetDesign(&design);
  bend.PartA = newA;
  bend.PartB = newB;
  bend.Segments = segments;
  bend.UseMaxRadius = false;
  bend.Radius = radius;
  // The radius it had: a bend whose radius would have to change is refused.
  return bend.CanCreate() && std::abs(bend.Radius - radius) <= 1e-6 * radius && bend.Build();
}

}  // namespace lobster_chain

bool DialogLobsterSegmentsField::FindChain(const CritereonSetTyp& design, int legA, int legB, std::vector<int>& chain) {
  chain.clear();
  if (!design.GetCriterion(legA) || !design.GetCriterion(legB) || legA == legB) return false;
  int previous = legA;
  std::vector<int> next = lobster_chain::Partners(design, legA);
  std::erase(next, legB);
  if (next.size() != 1) return false;
  int current = next.front();
  while (current != legB) {
    if (!design.GetCriterion(current) || static_cast<int>(chain.size()) > design.PartCount()) return false;
    chain.push_back(current);
    std::vector<int> partners = lobster_chain::Partners(design, current);
    if (partners.size() != 2) return false;
    const int following = partners[0] == previous ? partners[1] : partners[0];
    previous = current;
    current = following;
  }
  return !chain.empty();
}

bool DialogLobsterSegmentsField::Rebuild(CritereonSetTyp& design, int legA, int legB, int segments) {
  // Tried on a clone first, so that a count it cannot be built with leaves
  // the design untouched.
  std::unique_ptr<Assemblytyp> clone = design.CreateClone();
  auto* trial = dynamic_cast<CritereonSetTyp*>(clone.get());
  if (!trial || !lobster_chain::RebuildInto(*trial, legA, legB, segments)) return false;
  return lobster_chain::RebuildInto(design, legA, legB, segments);
}

void DialogLobsterSegmentsField::ReadValue() {
  Ductsetyp* design = GetGroup() ? GetGroup()->GetDesign() : nullptr;
  std::vector<int> chain;
  if (design && FindChain(*design, GetGroup()->ElementIndex(1), GetGroup()->ElementIndex(2), chain))
    SetValue(TqmDialogValueRec::MakeInteger(static_cast<std::int32_t>(chain.size())));
}

bool DialogLobsterSegmentsField::IsHidden() {
  Ductsetyp* design = GetGroup() ? GetGroup()->GetDesign() : nullptr;
  std::vector<int> chain;
  return !design || !FindChain(*design, GetGroup()->ElementIndex(1), GetGroup()->ElementIndex(2), chain);
}

void DialogLobsterSegmentsField::Apply() {
  Ductsetyp* design = GetGroup() ? GetGroup()->GetDesign() : nullptr;
  if (!design) return;
  if (!Rebuild(*design, GetGroup()->ElementIndex(1), GetGroup()->ElementIndex(2), Value().Integer)) {
    TklUtility::Beep();
    ReadValue();
    // The views show the count kept in place of the one typed.
    design->SignalChanged();
  }
}

void DialogLobsterSegmentsField::ApplyAndMatch() {
  Apply();
  if (Ductsetyp* design = GetGroup() ? GetGroup()->GetDesign() : nullptr) TklMatchManager::AutoMatch(*design);
}

TklDimensionEntity* DialogLobsterSegmentsField::DrawDimension(TklCADStream& stream) {
  return stream.AddIntegerDimension(GetName(), Value().Integer);
}

DialogLobsterGroup::DialogLobsterGroup(DialogType* definition, Partyp* legA, Partyp* legB)
    : DialogGroup(definition, TklDialogGroupKind::Special, legA, legB) {}

DialogField* DialogLobsterGroup::AddFieldByName(const std::string& name) {
  return name == "Segments" ? AddFieldOfKind(1) : nullptr;
}

DialogField* DialogLobsterGroup::AddFieldOfKind(int kind) {
  return kind == 0 || kind == 1 ? AddNewField<DialogLobsterSegmentsField>(kind) : nullptr;
}
