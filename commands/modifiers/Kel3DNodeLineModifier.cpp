/*
 * Adds node magnets to the line modifier. ModifyPoint first lets the base class put the point on
 * the line, then measures on the screen which node lies nearest, and finally decides whether that
 * node catches, keeps or releases the point. The decision depends on state kept between calls: the
 * node now holding the point and the point of the previous call. Two global settings steer it,
 * with built-in defaults while they are not registered, and a maker function handed to the part
 * class lets parts obtain such modifiers ready filled with nodes.
 */
#include "commands/modifiers/Kel3DNodeLineModifier.h"

#include "commands/modifiers/KelLineNode.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"
#include "model/KestPart.h"

#include <cmath>
#include <vector>

namespace {

struct Settings {
  TklBooleanGlobalVariable* Enabled = nullptr;
  TklIntegerGlobalVariable* Proximity = nullptr;
};

// One instance serves the whole program. The pointers in it are borrowed, so ForgetSettings must
// clear them once the settings are gone; the readers below then fall back to their defaults.
Settings& ModifierSettings() {
  static Settings settings;
  return settings;
}

constexpr int kDefaultProximity = 10;

double DeviceDistance(const Tqm2DPointRec& a, const Tqm2DPointRec& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

void FreeModifier(TklModify* modifier) { TklEventObject::FreeIfAssigned(modifier); }

// The result carries FreeModifier as its deleter, so whoever holds it can free it without knowing
// the concrete class. The distances count from the start point.
TklModifierPtr MakeNodeLineModifier(const TqmPointRec& start, const TqmPointRec& end, bool clampStart, bool clampEnd,
                                    const std::vector<double>& distances) {
  auto modifier = std::make_unique<Tkl3DNodeLineModifier>(start, end, clampStart, clampEnd);
  for (double distance : distances) modifier->AddDistanceNodeFromStart(distance);
  return TklModifierPtr(modifier.release(), &FreeModifier);
}

}  // namespace

void Tkl3DNodeLineModifier::RegisterSettings() {
  auto& settings = ModifierSettings();
  settings.Enabled = TklBooleanGlobalVariable::Create(true, "Node Magnets Enabled");
  settings.Proximity = TklIntegerGlobalVariable::Create(kDefaultProximity, "Node Magnet Sticking Proximity");
}

// The settings manager frees the settings when the foundation stops.
void Tkl3DNodeLineModifier::ForgetSettings() { ModifierSettings() = {}; }

void Tkl3DNodeLineModifier::RegisterAsNodeLineModifier() { Partyp::SetNodeLineModifierMaker(&MakeNodeLineModifier); }

void Tkl3DNodeLineModifier::UnregisterAsNodeLineModifier() { Partyp::SetNodeLineModifierMaker(nullptr); }

bool Tkl3DNodeLineModifier::MagnetsEnabled() {
  auto* setting = ModifierSettings().Enabled;
  return setting ? setting->Value() : true;
}

int Tkl3DNodeLineModifier::StickingProximity() {
  auto* setting = ModifierSettings().Proximity;
  return setting ? setting->Value() : kDefaultProximity;
}

Tkl3DNodeLineModifier::Tkl3DNodeLineModifier(const TqmPointRec& start, const TqmPointRec& end, bool clampStart,
                                             bool clampEnd)
    : Tkl3DLineModifier(TqmLineRec().MakeFromPoints(start, end), clampStart, clampEnd),
      nodes_(std::make_unique<TklCollection>(typeid(TklLineNode))) {}

// AddNode releases each node into the collection as a raw pointer, so the nodes must be freed
// here. stuck_ only points at one of them.
Tkl3DNodeLineModifier::~Tkl3DNodeLineModifier() { nodes_->FreeItems(); }

void Tkl3DNodeLineModifier::AddNode(std::unique_ptr<TklLineNode> node) { nodes_->Add(node.release()); }

TklLineNode* Tkl3DNodeLineModifier::GetNode(int index) const { return nodes_->ItemAs<TklLineNode>(index); }

int Tkl3DNodeLineModifier::NodeCount() const { return nodes_->Count(); }

void Tkl3DNodeLineModifier::AddDistanceNodeFromStart(double distance) {
  AddNode(TklDistanceLineNode::CreateFromStart(distance));
}

void Tkl3DNodeLineModifier::AddDistanceNodeFromEnd(double distance) {
  AddNode(TklDistanceLineNode::CreateFromEnd(distance));
}

void Tkl3DNodeLineModifier::AddRatioNodeFromStart(double ratio) { AddNode(TklRatioLineNode::CreateFromStart(ratio)); }

void Tkl3DNodeLineModifier::AddRatioNodeFromEnd(double ratio) { AddNode(TklRatioLineNode::CreateFromEnd(ratio)); }

void Tkl3DNodeLineModifier::ModifyPoint(TklView* view, TqmPointRec& point) {
  Tkl3DLineModifier::ModifyPoint(view, point);
  if (!view || !MagnetsEnabled() || NodeCount() == 0) return;

  // Nearness is judged in device units, so the catching range feels the same at any zoom. The
  // point is already on the line here, which means the mouse's distance to the side of the line
  // does not count.
  const Tqm2DPointRec mouse = view->ProjectPoint(point);
  const TqmLineRec line = TqmLineRec().MakeFromPoints(StartPoint(), EndPoint());
  TklLineNode* best = nullptr;
  TqmPointRec bestPoint;
  double bestDistance = 0;
  for (int i = 0; i < NodeCount(); ++i) {
    TklLineNode* node = GetNode(i);
    const TqmPointRec nodePoint = node->NodePoint(line);
    const double distance = DeviceDistance(mouse, view->ProjectPoint(nodePoint));
    // Of two nodes equally near, the earlier one wins.
    if (!best || distance < bestDistance) {
      best = node;
      bestPoint = nodePoint;
      bestDistance = distance;
    }
  }

  const double proximity = StickingProximity();
  // The loop ran at least once, so best is set, and a null stuck_ cannot match it. With a
  // proximity of 10, a held point stays on its node at 8 pixels and is let go at 11, keeping the
  // place the base class gave it.
  if (best == stuck_) {
    if (bestDistance <= proximity) {
      point = bestPoint;
    } else {
      stuck_ = nullptr;
    }
  } else {
    stuck_ = nullptr;
    // The node was passed if it lay beyond one of the two points but not the other. For a node at
    // 50, moving from 48 to 53 gives true and then false, so a fast move that skips the node still
    // catches it.
    const bool crossed = hasPrevious_ && best->LiesBeyond(line, previous_) != best->LiesBeyond(line, point);
    // The first call never catches, as there is no earlier point to compare with. A point merely
    // near a node, neither on it nor past it, also stays free.
    if (hasPrevious_ && bestDistance <= proximity && (best->IsAtPoint(line, point) || crossed)) {
      point = bestPoint;
      stuck_ = best;
    }
  }
  // This stores the point after any catch, so the next crossing test starts from the node itself
  // while it holds.
  previous_ = point;
  hasPrevious_ = true;
}
