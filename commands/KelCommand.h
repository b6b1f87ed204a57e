#pragma once
// Interactive commands: one step of work done in a design window with the
// mouse and a docked dialog. A composite holds child commands that run one
// after another or nested; the command manager decides what runs next.
//
// A view action has one owner, the command that made it (SetOwnAction);
// every other command of a chain holds it by reference (SetAction) and loses
// the reference when the action goes.
//
// Non-visual: the dialog form is only declared here; the operations that
// reach into it live in the windowed KelCommandForm.cpp.

#include "drawing/KelEntity.h"
#include "foundation/KelAttribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklAction;
class TklCommands;
class TklDesignManager;
class TklDialogForm;
class TklEntities;
class TklParts;
class TklProgress;
class TklSelectEntityPacket;

class TklCommand : public TklAttributeObject {
 public:
  // Pick signals a managed command listens to.
  enum ConnectFlag : std::uint8_t { kEntityPick = 1, kPointSelect = 2, kPointHover = 4 };

  // Each hook signal starts with the command's own default handler.
  TklCommand();
  ~TklCommand() override;

  TklAction* GetAction() const { return action_; }
  // A reference only; the action is not freed with this command.
  virtual void SetAction(TklAction* action);
  // Run as an action is taken up and let go; nothing here, a managed command
  // listens to the action's pick signals.
  virtual void AttachAction(TklAction* action) { (void)action; }
  virtual void DetachAction(TklAction* action) { (void)action; }
  // The command made the action: it frees it when it goes.
  void SetOwnAction(std::unique_ptr<TklAction> action);
  bool OwnsAction() const { return ownedAction_ != nullptr; }
  // Hands the action the command made to the caller; the command keeps no
  // reference to it.
  std::unique_ptr<TklAction> TakeOwnAction();
  TklEntities* GetOverlayEntities() const { return overlay_; }
  // The old overlay leaves every role of the owner that shows it, then waits
  // in the owner's discard list (freed at once without owner).
  void SetOverlayEntities(TklEntities* group);
  TklDesignManager* GetOwner() const { return owner_; }
  virtual void SetOwner(TklDesignManager* owner);

  virtual void SetComplete(bool value);
  bool IsComplete() const { return complete_; }
  virtual bool IsFinished() const { return complete_; }
  virtual bool IsDone() const { return IsFinished() || !IsEnabled() || IsCancelled(); }
  virtual void Finish();
  bool IsEscapable() const { return escapable_; }
  void SetEscapable(bool value) { escapable_ = value; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name);
  int StartCount() const { return startCount_; }
  bool IsCancelled() const { return cancelled_; }
  void SetCancelled(bool value) { cancelled_ = value; }
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool value) { enabled_ = value; }
  std::uint16_t GetCursor() const { return cursor_; }
  void SetCursor(std::uint16_t cursor) { cursor_ = cursor; }
  bool IsEscapeOnRequest() const;
  void SetEscapeOnRequest(bool value) { escapeOnRequest_ = value; }
  std::uint8_t ConnectFlags() const { return connectFlags_; }
  void SetConnectFlags(std::uint8_t flags) { connectFlags_ = flags; }
  virtual std::string FindHint() const { return hint_; }
  const std::string& GetHint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }
  virtual void Reset();
  TklCommands* GetParent() const { return parent_; }

  // The popup menu: the command's own, else its parent's.
  TklEventObject* GetPopupMenu() const;
  void SetPopupMenu(TklEventObject* menu);
  void ApplyPopupMenu();
  void ClearPopupMenu();

  TklCommand* FindEscapableAncestor();
  void NotifyFocusRequested() { SignalFocusRequested(); }
  virtual void ParentRefresh();
  virtual bool ParentQuery();
  void OwnObject(std::unique_ptr<TklEventObject> object);
  virtual void RedrawOwner();
  void RefreshOwnerDisplay();
  void RefreshOwnerSelection();
  // Entity trees made by the owner; none without owner.
  TklOwnedEntity<TklEntities> OwnerDesignEntities() const;
  TklOwnedEntity<TklEntities> OwnerPartsEntities(const TklParts& parts) const;
  // Picks on these reach the owner's HandleEntityPicked.
  TklOwnedEntity<TklEntities> OwnerPickablePartsEntities(const TklParts& parts) const;
  TklProgress* OwnerProgress() const;
  TklProgress* OwnerSecondProgress() const;

  // The dialog form: the command's own, else its parent's. The form is
  // watched through its messenger; it is freed with the command when the
  // command is its disposer.
  TklDialogForm* GetDialogForm() const;
  void SetDialogForm(TklDialogForm* form);
  TklCommand* OutermostWithDialogForm();
  TklDialogForm* OutermostDialogForm() { return OutermostWithDialogForm()->GetDialogForm(); }
  // The help keyword of GetDialogForm; empty without form.
  std::string DialogFormHelpKeyword() const;
  void ShowDialogForm();
  void HideDialogForm();
  virtual void ReleaseDialogForm();
  virtual void HandleFormActivated(TklEventObject*, TklSIGArgs*) { NotifyFocusRequested(); }
  virtual void HandleFormSignal(TklEventObject*, TklSIGArgs*) {}

  // One handler for each hook signal; setting one replaces only its own.
  void SetStartedHandler(TklObject* target, const TklHandler& handler);
  void ClearStartedHandler();
  void SetSuspendedHandler(TklObject* target, const TklHandler& handler);
  void ClearSuspendedHandler();
  void SetRedisplayHandler(TklObject* target, const TklHandler& handler);
  void ClearRedisplayHandler();
  void SetCompletionHandler(TklObject* target, const TklHandler& handler);
  void ClearCompletionHandler();
  virtual void SetFocusHandler(TklObject* target, const TklHandler& handler);
  void ClearFocusHandler();

  // The current command of its owner's command manager.
  virtual bool IsActive() const;
  virtual bool IsActiveOrHasActiveChild() const { return IsActive(); }
  virtual TklCommand* ActiveChild() const { return nullptr; }
  virtual bool Contains(const TklCommand*) const { return false; }
  virtual TklCommand* FindExecutableCommand();
  // The names from the outermost named composite down to the command.
  virtual bool GetPathTo(const TklCommand* command, std::string& text) const;
  virtual bool IsComposite() const { return false; }
  virtual TklCommands* AsComposite() { return nullptr; }
  virtual void HandOver(TklCommand* command);
  // Unpacks the packet of a view action's entity-pick signal.
  virtual void HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleEntityPicked(TklSelectEntityPacket* packet) { (void)packet; }
  // The owner's path text for this command; false while no command manager
  // answers for the owner (an owner that runs no commands).
  bool GetStatusText(std::string& text) const;
  virtual void HandleCancel() {}
  virtual void Redisplay() { SignalRedisplay(); }
  virtual void DumpTree(const std::string& indent) const;
  virtual bool IsOperationAvailable(const std::string& key);
  virtual bool QueryOperationEnabled(const std::string& key, bool& enabled);
  virtual bool QueryOperationChecked(const std::string& key, bool& checked);

  // FirstStart on the first start, Restart after it; counts the starts.
  virtual void Start();
  virtual void FirstStart() {}
  virtual void Restart() { FirstStart(); }
  virtual void Suspend() {}
  virtual void AfterSwitch() {}
  virtual void OnComplete() {}

  virtual void SignalStarted(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalRedisplay(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSuspended(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalHandedOver(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalChildAdded(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCompletionChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalNameChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalStateChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalFocusRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPointSelected(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPointHovered(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalActionPicked(TklSIGArgs* callerArgs = nullptr);

  virtual void HandleStarted(TklEventObject*, TklSIGArgs*) { Redisplay(); }
  virtual void HandleSuspended(TklEventObject*, TklSIGArgs*) {}
  virtual void HandleRedisplay(TklEventObject*, TklSIGArgs*) {}
  virtual void HandleCompletionChanged(TklEventObject*, TklSIGArgs*) {}
  virtual void HandleFocusRequested(TklEventObject*, TklSIGArgs*) {}
  virtual void HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs* args);

  // The command handed over with SignalHandedOver.
  TklCommand* HandedOverTo() const { return handedOverTo_; }
  // The pick signals fire with (packet, command).
  void FirePickSignal(void (TklCommand::*signal)(TklSIGArgs*), TklSelectEntityPacket* packet);

 protected:
  friend class TklCommands;
  void SetParent(TklCommands* parent) { parent_ = parent; }

 private:
  struct Hook {
    TklObject* Target = nullptr;
    TklHandler Handler;
  };
  void SetHook(Hook& hook, const TklSignalKey& signal, TklObject* target, const TklHandler& handler);
  void ClearHook(Hook& hook, const TklSignalKey& signal);
  void Watch(TklEventObject* old, TklEventObject* object);
  void ConnectForm(bool connect);
  void FreeOwnDialogForm();

  TklAction* action_ = nullptr;
  std::unique_ptr<TklAction> ownedAction_;
  TklDesignManager* owner_ = nullptr;
  bool complete_ = false;
  TklEntities* overlay_ = nullptr;
  bool escapable_ = false;
  std::string name_;
  int startCount_ = 0;
  Hook started_;
  Hook suspended_;
  Hook redisplay_;
  Hook completion_;
  Hook focus_;
  TklCommands* parent_ = nullptr;
  TklDialogForm* form_ = nullptr;
  TklEventObject* formMessenger_ = nullptr;
  bool cancelled_ = false;
  TklEventObject* popupMenu_ = nullptr;
  bool enabled_ = true;
  std::uint16_t cursor_ = 0;
  bool escapeOnRequest_ = false;
  std::vector<std::unique_ptr<TklEventObject>> ownedObjects_;
  std::uint8_t connectFlags_ = 0;
  std::string hint_;
  TklCommand* handedOverTo_ = nullptr;
  TklSelectEntityPacket* firedPacket_ = nullptr;
};

class TklCommands : public TklCommand {
 public:
  TklCommands();
  // Frees the children.
  ~TklCommands() override;

  TklCommand* GetStartingChild() const { return startingChild_; }
  void SetStartingChild(TklCommand* child) { startingChild_ = child; }
  // Appends and adopts the child, listening to its start and hand-over.
  void AttachChild(std::unique_ptr<TklCommand> child);
  // The same, with this composite's owner, and announces the child upward.
  TklCommand* AddChild(std::unique_ptr<TklCommand> child);
  TklCommand* GetChild(int index) const;
  std::unique_ptr<TklCommand> RemoveChild(TklCommand* child);
  std::unique_ptr<TklCommand> RemoveChildAt(int index);
  std::unique_ptr<TklCommand> PopLastChild();
  bool IsEmpty() const { return children_.empty(); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TklCommand* FirstChild() const { return IsEmpty() ? nullptr : children_.front().get(); }
  TklCommand* LastChild() const { return IsEmpty() ? nullptr : children_.back().get(); }
  int IndexOfChild(const TklCommand* child) const;
  bool HasChild(const TklCommand* child) const { return IndexOfChild(child) >= 0; }
  virtual void ChildCompleted(TklCommand*) {}
  virtual void ChildCompletedVia(TklCommand*) {}
  virtual void ChildHandedOver(TklCommand*, TklCommand*) {}
  // Run on the root: only the outermost command of the chain that holds the
  // command's action keeps its reference.
  void ReleaseSharedAction(TklCommand* command);
  // Run on the root: every command on the way down to the command gets the
  // action of its outermost ancestor that has one.
  void HandDownAction(TklCommand* command);
  TklCommand* FindChildLeadingTo(const TklCommand* command) const;
  bool AllChildrenDone() const { return IsDone(); }

  bool IsFinished() const override { return IsComplete() || IsEmpty(); }
  bool IsDone() const override;
  void SetOwner(TklDesignManager* owner) override;
  void SetEnabled(bool value) override;
  void Reset() override;
  std::string FindHint() const override;
  void SetFocusHandler(TklObject* target, const TklHandler& handler) override;
  bool IsActiveOrHasActiveChild() const override;
  TklCommand* ActiveChild() const override;
  bool Contains(const TklCommand* command) const override;
  TklCommand* FindExecutableCommand() override;
  bool GetPathTo(const TklCommand* command, std::string& text) const override;
  void ReleaseDialogForm() override;
  bool IsComposite() const override { return true; }
  TklCommands* AsComposite() override { return this; }
  void DumpTree(const std::string& indent) const override;
  bool IsOperationAvailable(const std::string& key) override;
  bool QueryOperationEnabled(const std::string& key, bool& enabled) override;
  bool QueryOperationChecked(const std::string& key, bool& checked) override;

  virtual void HandleChildStartedSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleChildStarted(TklCommand* child);
  virtual void HandleChildHandedOverSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleChildHandedOver(TklCommand* command, TklCommand* newCommand);
  virtual void HandleChildAddedSignal(TklEventObject* sender, TklSIGArgs* args);

  // The command whose addition is announced.
  TklCommand* AddedChild() const { return addedChild_; }

 private:
  void DisconnectChild(TklCommand* child);

  std::vector<std::unique_ptr<TklCommand>> children_;
  TklCommand* startingChild_ = nullptr;
  TklCommand* addedChild_ = nullptr;
};
