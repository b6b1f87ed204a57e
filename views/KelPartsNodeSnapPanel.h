#pragma once
// A hosted isometric view with a part design manager of its own that runs a
// node snap over a design, for picking one link node of it: the picked node
// becomes the panel's node, is shown selected and the snap starts again.
// The design is not the panel's.
//
// Signals through the panel's messenger: node changed (panel, snap command),
// snap restarted (panel, snap command), point hovered (packet, panel).
//
// Windowed: panels. Main thread only.

#include "drawing/KelEntity.h"
#include "views/KelHostedDesignPanels.h"

#include <functional>
#include <memory>

class Assemblytyp;
class LinkNodetyp;
class Partyp;
class TklEntities;
class TklParts;
class TklPartDesignManager;
class TklSnapNodeCommand;

class TklPartsNodeSnapPanel : public TklCADMessengerPanel {
 public:
  // Called with the panel whenever its node changes.
  using ChangeHandler = std::function<void(TklPartsNodeSnapPanel* panel)>;

  explicit TklPartsNodeSnapPanel(TklPlatformComponent* owner);
  ~TklPartsNodeSnapPanel() override;

  Assemblytyp* GetDesign() const;
  // Attaches the design to the panel's manager; the snap parts are taken
  // from it anew.
  void SetDesign(Assemblytyp* design);
  LinkNodetyp* GetNode() const { return node_; }
  // Watches the node, shows it selected, restarts the snap and tells the
  // change handler.
  void SetNode(LinkNodetyp* node);
  bool HasPickEntities() const { return hasPickEntities_; }
  const ChangeHandler& GetChangeHandler() const { return changeHandler_; }
  void SetChangeHandler(ChangeHandler handler) { changeHandler_ = std::move(handler); }
  // The parts offered; all parts of the design while none are chosen.
  TklParts& GetSnapParts();
  // Restricts snapping to the part (none: every part) and restarts the snap.
  void SetSnapPart(Partyp* part);

  void ZoomExtents();
  void ShowISOView();
  void ShowXYView();
  void ShowXZView();
  void ShowYZView();

  TklDesignISOCADPanel* GetISOPanel() const { return panel_; }
  TklPartDesignManager* GetManager() const;
  TklSnapNodeCommand* GetSnapCommand() const { return snap_; }

  // A new snap command over the snap parts runs in the manager; the one
  // still running is ended first.
  void StartSnapCommand();
  // The node's entities in the manager's tree become the selected ones.
  void RefreshPickEntities();
  // The running snap command is replaced by a fresh one.
  void ResetSnapCommand();

  void HandleSnapShown(TklEventObject* sender, TklSIGArgs* args);
  void HandleSnapCompleted(TklEventObject* sender, TklSIGArgs* args);
  void HandleSnapHovered(TklEventObject* sender, TklSIGArgs* args);
  void HandleDesignAttached(TklEventObject* sender, TklSIGArgs* args);
  void HandleWatchedDestroyed(TklEventObject* sender, TklSIGArgs* args);

  void SignalNodeChanged(TklSIGArgs* callerArgs = nullptr);
  void SignalSnapRestarted(TklSIGArgs* callerArgs = nullptr);
  void SignalPointHovered(TklSIGArgs* callerArgs = nullptr);

 private:
  void ConnectSnap(bool connect);
  void WatchNode(LinkNodetyp* node);

  TklDesignISOCADPanel* panel_ = nullptr;  // a child control
  std::unique_ptr<TklParts> snapParts_;
  TklOwnedEntity<TklEntities> pickEntities_;
  bool hasPickEntities_ = false;
  LinkNodetyp* node_ = nullptr;       // watched
  TklSnapNodeCommand* snap_ = nullptr;  // watched; the command manager's
  ChangeHandler changeHandler_;
};
