#pragma once
// Managed commands: commands whose owner is a design manager and
// that hear the pick signals of their view action as their connect flags
// say (entity pick, point select, point hover); the wrapper command that
// re-exposes one inner command; and the pick packet bound to a design
// manager.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelAction.h"
#include "commands/KelCommand.h"
#include "drawing/KelColor.h"

#include <cstdint>
#include <memory>

class TklDesignManager;
class TklDesignManager;

// The watcher stops hearing the old object's destruction and hears the new
// one's (ObjectDestroyed); nothing when they are the same.
inline void TklReplaceDestroyObserver(TklEventObject* watcher, TklEventObject* old, TklEventObject* object) {
  if (old == object) return;
  if (old) old->RemoveDestroyObserver(watcher);
  if (object) object->AddDestroyObserver(watcher);
}

// A pick made for one design manager.
class TklSelectDesignManagerEntityPacket : public TklSelectActionEntityPacket {
 public:
  using TklSelectActionEntityPacket::TklSelectActionEntityPacket;
  TklDesignManager* GetDesignManager() const { return designManager_; }
  void SetDesignManager(TklDesignManager* manager) { designManager_ = manager; }

 private:
  TklDesignManager* designManager_ = nullptr;
};

class TklManagedCommand : public TklCommand {
 public:
  explicit TklManagedCommand(std::uint8_t connectFlags = 0);

  // The owner design manager; none without owner.
  TklDesignManager* GetCommandDesignManager() const;
  void SetCommandDesignManager(TklDesignManager* manager);

  // Listens to the action's signals that the connect flags name.
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  virtual void ListenPointSelect(TklAction* action);
  virtual void StopPointSelect(TklAction* action);
  virtual void ListenPointHover(TklAction* action);
  virtual void StopPointHover(TklAction* action);
  virtual void ListenEntityPick(TklAction* action);
  virtual void StopEntityPick(TklAction* action);

  // Fires SignalActionPicked, marks the packet handled, then finishes.
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  // Fires SignalPointSelected, finishes, then marks the packet handled.
  virtual void HandlePointSelected(TklSelectEntityPacket* packet);
  // Fires SignalPointHovered and marks the packet handled; no finish.
  virtual void HandlePointHovered(TklSelectEntityPacket* packet);
  virtual void HandlePointSelectSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointHoverSignal(TklEventObject* sender, TklSIGArgs* args);
  // The first argument is an object holder; it is given a new packet bound
  // to the design manager, which the caller then owns.
  virtual void ProvidePointSelectPacket(TklEventObject* sender, TklSIGArgs* args);
  virtual void ProvidePointHoverPacket(TklEventObject* sender, TklSIGArgs* args);
  virtual void ProvideEntityPickPacket(TklEventObject* sender, TklSIGArgs* args);
  // Wraps the group's entity owned by the object in the colour and adds it
  // to the overlay entities; none when there is no such entity.
  virtual TklEntity* AddHighlightEntity(TklEventObject* object, TklEntities* group, TklColor color);

 private:
  void ProvidePacket(TklSIGArgs* args);
};

class TklManagedCommands : public TklCommands {
 public:
  explicit TklManagedCommands(std::uint8_t connectFlags = 0);

  TklDesignManager* GetCommandDesignManager() const;
  void SetCommandDesignManager(TklDesignManager* manager);
  // Fired with the caller's arguments.
  virtual void SignalInnerPointSelected(TklSIGArgs* args);
  virtual void SignalInnerPointHovered(TklSIGArgs* args);
  virtual void SignalInnerEntityPicked(TklSIGArgs* args);
};

// A composite of one inner command, whose hooks it forwards and whose picks
// it passes on as its own signals.
class TklWrapperCommand : public TklManagedCommands {
 public:
  TklWrapperCommand(std::unique_ptr<TklCommand> inner, std::uint8_t connectFlags = 0);

  virtual void ConnectInner();
  TklCommand* GetInner() const { return inner_; }
  void SetInnerStartedHandler(TklObject* target, const TklHandler& handler);
  void SetInnerSuspendedHandler(TklObject* target, const TklHandler& handler);
  void SetInnerRedisplayHandler(TklObject* target, const TklHandler& handler);
  void SetInnerCompletionHandler(TklObject* target, const TklHandler& handler);
  void SetInnerFocusHandler(TklObject* target, const TklHandler& handler);
  // Fire the inner signals with (packet, wrapper) and mark the packet handled.
  virtual void HandleInnerPointSelected(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleInnerPointHovered(TklEventObject* sender, TklSIGArgs* args);
  // HandleEntityPicked, then SignalInnerEntityPicked with (packet, wrapper).
  void HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args) override;
  // Each runs the inner command's own default handler of its hook.
  virtual void ForwardStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void ForwardSuspended(TklEventObject* sender, TklSIGArgs* args);
  virtual void ForwardRedisplay(TklEventObject* sender, TklSIGArgs* args);
  virtual void ForwardCompletionChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void ForwardFocusRequested(TklEventObject* sender, TklSIGArgs* args);
  // An inner command freed elsewhere is forgotten.
  virtual void HandleInnerDestroyed(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklCommand* inner_ = nullptr;
};
