/*
 * Ends a part pick by click or by combo choice, both of which set the part and then call Finish.
 * Starting and redisplaying only build the display, while CreateModifier depends on the part
 * chosen before it.
 */
#include "commands/snaps/KelSnapPartCommand.h"

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "model/KestParts.h"

TklSnapPartCommand::TklSnapPartCommand(std::uint8_t flags) : TklSnapCommand(flags) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectCenterLine));
}

void TklSnapPartCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  StartSnapDisplay();
  RefreshOwnerDisplay();
}

void TklSnapPartCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklEntity* group = OwnerPickablePartsEntities(GetSnapParts()).release();
  TklShowSnapOverlay(*this, nullptr, group);
  RefreshOwnerDisplay();
}

void TklSnapPartCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  TklEntity* hit = packet->BestHit();
  SetPickedEntity(hit);
  // A click that hits nothing clears the part and still finishes the command.
  SetPart(hit ? OwnerPartOf(hit) : nullptr);
  packet->SetSecondFlag(1);
  Finish();
}

std::unique_ptr<TklModify> TklSnapPartCommand::CreateModifier() {
  if (!GetPart()) return nullptr;
  return std::unique_ptr<TklModify>(GetPart()->CreateNodeLineModifier().release());
}

void TklSnapPartCommand::PartComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  // The base operation must run first: it reads the choice from the combo that is released next.
  TklSnapCommand::PartComboChange(sender, args);
  // One choice finishes the pick; the combo is no longer listened to.
  SetPartCombo(nullptr);
  Finish();
}
