/*
 * Provides what point-picking commands share: their wording, the mouse action, the parts offered
 * and the point itself. Starting gives the design manager the action and redisplays; the redisplay
 * shows the pickable parts in two groups, selected and unselected. Hovering updates the point and
 * passes the signal on, while a click stores the point and finishes the command. The relative
 * command adds a datum and converts points to and from it. The registered texts and the relative
 * mode are static, so all commands share them.
 */
#include "commands/selection/KelSelect3DPoint.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/managers/KelPartListRefresh.h"
#include "drawing/KelEntities.h"
#include "drawing/KelVectorHolders.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

#include <array>
#include <vector>

namespace {

// The default is the wording used as long as no text is registered for the key.
struct PointTextEntry {
  const char* Key;
  const char* Default;
};

// In the order of TklPointText.
constexpr std::array<PointTextEntry, 10> kPointTexts{{
    {"SELECT_POINT_STR", "Select Point"},
    {"ABSOLUTE_STR", "Absolute"},
    {"RELATIVE_STR", "Relative"},
    {"ERROR_STR", "Error"},
    {"SELECT_CENTER_LINE_STR", "Select Center Line"},
    {"END1_OUTSIDE_RANGE_STR", "End1 distance outside allowable range <%s1> to <%s2>"},
    {"END2_OUTSIDE_RANGE_STR", "End2 distance outside allowable range <%s1> to <%s2>"},
    {"NONE_STR", "None"},
    {"SELECT_NODE_STR", "Select Node"},
    {"SELECT_FACE_COORDS_STR", "Select Face Coords"},
}};

// Sized from kPointTexts, so a new entry there gets its slot here. Each slot is null until
// Register fills it.
std::array<TklText*, kPointTexts.size()>& PointTextSlots() {
  static std::array<TklText*, kPointTexts.size()> slots{};
  return slots;
}

// A single flag for the whole program: changing the mode in one command changes how the others
// display and read their points.
bool& RelativeDatumFlag() {
  static bool relative = false;
  return relative;
}

}  // namespace

void TklPointSelectionTexts::Register() {
  for (std::size_t i = 0; i < kPointTexts.size(); ++i)
    PointTextSlots()[i] = CurrentTextClass::CreateText(kPointTexts[i].Key, kPointTexts[i].Default);
  // Registering also puts the mode back to absolute.
  RelativeDatumFlag() = false;
}

// Clears the slots without deleting the texts; Text goes back to the defaults afterwards.
void TklPointSelectionTexts::Forget() { PointTextSlots().fill(nullptr); }

std::string TklPointSelectionTexts::Text(TklPointText text) {
  const auto index = static_cast<std::size_t>(text);
  // A value beyond the table makes at() throw std::out_of_range instead of reading past the end.
  TklText* registered = PointTextSlots().at(index);
  return registered ? registered->GetText() : kPointTexts.at(index).Default;
}

// With the default wording this gives "<None>".
std::string TklPointSelectionTexts::NoneItem() { return "<" + Text(TklPointText::None) + ">"; }

// Plane 1 gives coordinate 1 and plane 2 gives coordinate 0. Every other value, 0 and out-of-range
// ones included, gives coordinate 2, so there is no failing input.
int StaticCoordinateOfPlane(int planeIndex) {
  switch (planeIndex) {
    case 1:
      return 1;
    case 2:
      return 0;
    default:
      return 2;
  }
}

// ---- TklSelect3DPointBaseCommand

TklSelect3DPointBaseCommand::TklSelect3DPointBaseCommand(std::uint8_t flags, TklPointActionKind kind)
    : TklManagedCommand(flags) {
  // The lists come first so that they exist by the time an action is attached.
  MakeLists();
  MakeAction(kind);
}

TklSelect3DPointBaseCommand::TklSelect3DPointBaseCommand(TklAction* action, std::uint8_t flags)
    : TklManagedCommand(flags) {
  MakeLists();
  // No action set is made here, so actionSet_ stays null and the destructor has nothing to unhook.
  SetAction(action);
}

TklSelect3DPointBaseCommand::~TklSelect3DPointBaseCommand() {
  if (actionSet_) actionSet_->RemoveDestroyObserver(this);
}

void TklSelect3DPointBaseCommand::MakeLists() {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectPoint));
  selected_ = std::make_unique<TklParts>();
  unselected_ = std::make_unique<TklParts>();
  allParts_ = std::make_unique<TklParts>();
}

// A lone cross needs no set, and actionSet_ then stays null. The other kinds get a set with a box
// and a cross, plus a line between them for BoxLineAndCross.
void TklSelect3DPointBaseCommand::MakeAction(TklPointActionKind kind) {
  if (kind == TklPointActionKind::SnapCross) {
    SetOwnAction(std::make_unique<TklSnapCrossAction>());
    return;
  }
  auto set = std::make_unique<TklActionSet>();
  set->AddAction(new TklBoxAction);
  if (kind == TklPointActionKind::BoxLineAndCross) set->AddAction(new TklLineAction);
  set->AddAction(new TklSnapCrossAction);
  // Kept as a plain pointer because ownership moves on below; the observer clears it if the set is
  // destroyed before the command.
  actionSet_ = set.get();
  actionSet_->AddDestroyObserver(this);
  SetOwnAction(std::move(set));
}

TqmPointRec TklSelect3DPointBaseCommand::GetPointAsVector() const { return TqmPointRec().Make(point_.X, point_.Y, point_.Z); }

// A restriction wins over the design. Without one, the design's own parts are returned from
// allParts_, which is refilled only when it no longer matches. With no owner or no design the
// count is 0 and the list comes back empty.
TklParts& TklSelect3DPointBaseCommand::GetPickableParts() {
  if (restricting_) return *restricting_;
  const Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  const int count = design ? design->PartCount() : 0;
  // Mostly the list already holds the design's parts: compared in place,
  // they are not copied out first.
  const std::vector<TklObject*>& held = allParts_->Items();
  // A list sorted by index is refilled even if it holds the same parts, since its items cannot be
  // compared place by place with the design.
  bool same = !allParts_->IsSortedByIndex() && held.size() == static_cast<std::size_t>(count);
  for (int i = 0; same && i < count; ++i) {
    // The list counts from 0 and the design from 1, so item 0 is compared with part 1.
    same = held[static_cast<std::size_t>(i)] == static_cast<TklObject*>(design->GetPart(i + 1));
  }
  if (same) return *allParts_;
  std::vector<Partyp*> parts;
  parts.reserve(static_cast<std::size_t>(count));
  // The design is not read when it is null, because the count is then 0.
  for (int i = 1; i <= count; ++i) parts.push_back(design->GetPart(i));
  RefillPartList(*allParts_, parts);
  return *allParts_;
}

// Copies the entries into a list of its own. An empty argument does not lift the restriction: the
// list then exists and leaves no part pickable.
void TklSelect3DPointBaseCommand::SetPickableParts(const TklParts& parts) {
  if (!restricting_) restricting_ = std::make_unique<TklParts>();
  restricting_->Clear();
  restricting_->AddAll(parts);
}

TklParts& TklSelect3DPointBaseCommand::PickableSelectedParts() { return PickableSide(*selected_, true); }

TklParts& TklSelect3DPointBaseCommand::PickableUnselectedParts() { return PickableSide(*unselected_, false); }

// Keeps the pickable parts that are in the owner's selection, or those that are not. With parts 1,
// 2 and 3 pickable and part 3 selected, the selected side is 3 and the other side is 1 and 2.
// Without an owner the list is emptied.
TklParts& TklSelect3DPointBaseCommand::PickableSide(TklParts& list, bool selected) {
  std::vector<Partyp*> parts;
  if (TklDesignManager* owner = GetOwner()) {
    const TklParts& pickable = GetPickableParts();
    const TklParts& selection = owner->GetSelectedParts();
    // The design's own list holds each part once: a selection in its order
    // splits it in one pass, any other by its parts' places in the design,
    // with no table of addresses.
    const Assemblytyp* design = owner->GetDesign();
    // Comparing addresses tells the design's own list from a restricting one, for which the
    // quicker ways below are not used.
    if (design && &pickable == allParts_.get()) {
      // Returns false when the selection is not in the design's order, and the split is then made
      // by place.
      if (!RefillSideInOrder(list, pickable, selection, selected)) {
        RefillSideByPlace(list, *design, pickable, selection, selected);
      }
      return list;
    }
    parts = selected ? PartsIn(pickable, selection) : PartsLessThose(pickable, selection);
  }
  RefillPartList(list, parts);
  return list;
}

void TklSelect3DPointBaseCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommand::ObjectDestroyed(object);
  // Keeps the destructor from unhooking itself from a set that no longer exists.
  if (object == actionSet_) actionSet_ = nullptr;
}

void TklSelect3DPointBaseCommand::AttachAction(TklAction* action) {
  TklManagedCommand::AttachAction(action);
  if (!action) return;
  ListenPointSelect(action);
  ListenPointHover(action);
}

void TklSelect3DPointBaseCommand::DetachAction(TklAction* action) {
  TklManagedCommand::DetachAction(action);
  StopPointSelect(action);
  StopPointHover(action);
}

void TklSelect3DPointBaseCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  if (TklDesignManager* owner = GetOwner()) {
    // The action and the flag are set before the redisplay, so the view is drawn with both in
    // effect.
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(false);
  }
  Redisplay();
  RefreshOwnerDisplay();
}

void TklSelect3DPointBaseCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  // Made even without an owner, so the entities of the previous redisplay do not linger in the
  // overlay.
  auto* overlay = new TklEntities;
  SetOverlayEntities(overlay);
  TklDesignManager* owner = GetOwner();
  if (!owner) return;
  TklEntity* unselected = OwnerPickablePartsEntities(PickableUnselectedParts()).release();
  // The overlay receives the released entities, and the design manager is given the same pointers
  // just below. Null means there is nothing on this side; it is not added, but it is still passed
  // on, which clears the manager's previous entry.
  if (unselected) overlay->Add(unselected);
  owner->SetDisplayedEntities(static_cast<TklEntities*>(unselected));
  TklEntity* selected = OwnerPickablePartsEntities(PickableSelectedParts()).release();
  if (selected) overlay->Add(selected);
  owner->SetSelectedEntities(static_cast<TklEntities*>(selected));
  // No entity is offered for selection while a point is being picked.
  owner->SetSelectableEntities(nullptr);
  owner->SetExtraEntities(nullptr);
  owner->PushEntitiesAndRedraw();
}

void TklSelect3DPointBaseCommand::HandlePointSelected(TklSelectEntityPacket* packet) {
  // Stored before Finish so that completion code sees the new point. The packet is used again
  // after Finish, so it has to outlive whatever finishing sets off.
  SetPoint(packet->GetPickPoint());
  Finish();
  packet->SetSecondFlag(1);
}

void TklSelect3DPointBaseCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // Set before the signal, so listeners can read the hovered point from the command.
  SetPoint(packet->GetPickPoint());
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  packet->SetSecondFlag(1);
}

// ---- TklSelectRelative3DPointCommand (the parts without controls)

TklSelectRelative3DPointCommand::TklSelectRelative3DPointCommand(std::uint8_t flags, TklPointActionKind kind)
    : TklSelect3DPointCommand(flags, kind),
      datum_(TqmPointRec().Make(0, 0, 0)),
      accepted_(std::make_unique<TqmContainedPoint>(TqmPointRec().Make(0, 0, 0))) {}

// The datum starts at the origin, where the relative and the absolute form of a point are the
// same.
TklSelectRelative3DPointCommand::TklSelectRelative3DPointCommand(TklAction* action, std::uint8_t flags)
    : TklSelect3DPointCommand(action, flags),
      datum_(TqmPointRec().Make(0, 0, 0)),
      accepted_(std::make_unique<TqmContainedPoint>(TqmPointRec().Make(0, 0, 0))) {}

bool TklSelectRelative3DPointCommand::RelativeDatumMode() { return RelativeDatumFlag(); }

void TklSelectRelative3DPointCommand::SetRelativeDatumMode(bool relative) { RelativeDatumFlag() = relative; }

TqmPointRec TklSelectRelative3DPointCommand::DisplayedPoint(const TqmPointRec& point) const {
  return RelativeDatumMode() ? datum_.RelativeOf(point) : point;
}

// Reverses DisplayedPoint by adding the datum: with the datum at (10,0,0), the relative point
// (5,2,0) becomes (15,2,0). In absolute mode the point comes back unchanged unless force is set,
// which is for a point known to be relative whatever the mode.
TqmPointRec TklSelectRelative3DPointCommand::ToAbsolute(bool force, const TqmPointRec& point) const {
  if (!RelativeDatumMode() && !force) return point;
  return point.Plus(TqmPointRec().Make(0, 0, 0).VectorTo(datum_));
}
