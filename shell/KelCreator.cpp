/*
 * Runs commands and puts them into menus. A click on a menu item calls RequestExecute, which fires
 * SignalExecuteRequested; the creator has connected its own handler to that signal, and the
 * handler calls Execute with the component that asked. A menu item holds a plain pointer to its
 * creator and watches the creator's destroyed signal to drop that pointer in time.
 */
#include "shell/KelCreator.h"

#include "foundation/KelText.h"

#include <algorithm>

TklCreator::TklCreator(TklCommandGroup* group, const TklText* caption) : caption_(caption) {
  // A request runs the command through the signal system.
  ConnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklCreator, SignalExecuteRequested)),
                 TklHandler(this, TKL_OPERATION(TklCreator, HandleExecuteRequested)));
  // A null group is allowed; the command then joins none here.
  if (group) group->Add(this);
}

TklCreator::~TklCreator() = default;

std::string TklCreator::Caption() const { return caption_ ? caption_->GetText() : std::string(); }

void TklCreator::SignalChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCreator, SignalChanged)));
}

void TklCreator::RequestExecute(TklPlatformComponent* sender) {
  // The signal is fired without arguments of its own, so the sender waits in this member until the
  // handler picks it up.
  requestSender_ = sender;
  SignalExecuteRequested();
}

void TklCreator::SignalExecuteRequested(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCreator, SignalExecuteRequested)));
}

void TklCreator::HandleExecuteRequested(TklEventObject*, TklSIGArgs*) {
  // Takes the sender and clears the member before Execute, so a request made during Execute can
  // store its own sender without losing it afterwards. A signal fired without RequestExecute
  // reaches Execute with a null sender.
  TklPlatformComponent* sender = requestSender_;
  requestSender_ = nullptr;
  Execute(sender);
}

TklCommandGroup& TklCommandGroup::Registry() {
  static TklCommandGroup registry;
  return registry;
}

// Empties the registry at a chosen moment instead of leaving that to the destruction of statics at
// exit.
void TklCommandGroup::StopModule() { Registry().Clear(); }

TklCommandMenuItem::TklCommandMenuItem(TklCreator* creator, TklPlatformMenuItem* parent)
    : TklMessengerMenuItem(parent), creator_(creator) {
  Watch(true);
}

TklCommandMenuItem::~TklCommandMenuItem() { Watch(false); }

// Connects and disconnects with the same keys and handlers, built once, so that each connection is
// matched by its removal. After HandleCreatorDestroyed has cleared creator_, the call from the
// destructor returns at once and does not touch the dead creator.
void TklCommandMenuItem::Watch(bool connect) {
  if (!creator_ || !GetMessenger()) return;
  const TklSignalKey changed(creator_, TKL_OPERATION(TklCreator, SignalChanged));
  const TklSignalKey destroyed(creator_, TKL_OPERATION(TklEventObject, SignalDestroyed));
  const TklHandler onChanged(this, TKL_OPERATION(TklCommandMenuItem, HandleCreatorChanged));
  const TklHandler onDestroyed(this, TKL_OPERATION(TklCommandMenuItem, HandleCreatorDestroyed));
  if (connect) {
    creator_->ConnectHandler(GetMessenger(), changed, onChanged);
    creator_->ConnectHandler(GetMessenger(), destroyed, onDestroyed);
  } else {
    creator_->DisconnectHandler(GetMessenger(), changed, onChanged);
    creator_->DisconnectHandler(GetMessenger(), destroyed, onDestroyed);
  }
}

void TklCommandMenuItem::HandleCreatorDestroyed(TklEventObject*, TklSIGArgs*) {
  creator_ = nullptr;
  SetEnabled(false);
}

void TklCommandMenuItem::UpdateState() {
  SetVisible(creator_ != nullptr);
  SetEnabled(creator_ != nullptr);
}

void TklCommandMenuItem::ItemClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (creator_) creator_->RequestExecute(this);
}

// Caption "Round Duct", parent "DrawMenu" and index 3 give "Round_DuctDrawMenuMenuItem3". The
// index keeps commands with equal captions apart.
std::string TklCommandMenuItem::ItemName(const std::string& caption, const std::string& parentName, int index) {
  std::string name = caption + parentName + "MenuItem" + std::to_string(index);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void TklCommandMenuItem::AddGroupToMenu(const TklCommandGroup& group, TklPlatformMenuItem* parent) {
  // A separator is needed only after existing items; an empty menu would otherwise begin with a
  // line.
  if (parent->Count() > 0) {
    auto* separator = new TklMessengerMenuItem(parent);
    separator->SetCaption("-");
    separator->SetName(parent->Name() + "Separator");
    parent->Add(separator);
  }
  for (int i = 0; i < group.Count(); ++i) {
    TklCreator* creator = group.At(i);
    if (creator->IsHidden()) continue;
    auto* item = new TklCommandMenuItem(creator, parent);
    item->SetCaption(creator->Caption());
    item->SetOnClick(TklPlatformEvent(item, TKL_OPERATION(TklCommandMenuItem, ItemClick)));
    item->SetHelpContext(0);
    item->SetChecked(false);
    item->SetEnabled(false);
    // The index is the position in the group with hidden commands counted, so with the second of
    // three hidden the names end in 0 and 2.
    item->SetName(ItemName(creator->Caption(), parent->Name(), i));
    parent->Add(item);
    // Turns the item on again, now that it is in the menu, if it still has its creator.
    item->UpdateState();
  }
}
