#pragma once
// Panels that host a design panel: a design panel whose view tells a
// handler when it turns or moves, and a messenger panel that holds one
// design panel filling it, lends it its popup menu and forwards to it.
//
// Windowed: panels. Main thread only.

#include "ui/KelMessengerForm.h"
#include "views/KelDesignCADPanel.h"

#include <cstdint>
#include <functional>

class TklISOPanelCADSystem;
class TklPlatformPopupMenu;

class TklDesignISOCADPanel : public TklDesignCADPanel {
 public:
  using ViewChangedHandler = std::function<void(TklDesignISOCADPanel* panel)>;

  explicit TklDesignISOCADPanel(TklPlatformComponent* owner) : TklDesignCADPanel(owner) {}
  ~TklDesignISOCADPanel() override;

  TklISOPanelCADSystem* GetISOCADSystem() const;
  // Called with the panel after every change of the view; none stops it.
  void SetViewChangedHandler(ViewChangedHandler handler);
  const ViewChangedHandler& GetViewChangedHandler() const { return viewChanged_; }
  void OnSystemViewChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  void Listen(bool connect);
  ViewChangedHandler viewChanged_;
};

class TklCADMessengerPanel : public TklMessengerPanel {
 public:
  explicit TklCADMessengerPanel(TklPlatformComponent* owner) : TklMessengerPanel(owner) {}

  TklDesignCADPanel* GetDesignPanel() const { return panel_; }
  // The old panel leaves (and gives back the menu this panel lent it); the
  // new one fills this panel and gets the menu.
  void SetDesignPanel(TklDesignCADPanel* panel);
  TklPlatformPopupMenu* GetPopupMenu() const { return menu_; }
  void SetPopupMenu(TklPlatformPopupMenu* menu);

  // Forwarders to the hosted panel; defaults without one.
  TklDimensionEditor* GetDimensionEditor() const;
  void SetDimensionEditor(TklDimensionEditor* editor);
  std::uint8_t GetCaptionMode() const;
  void SetCaptionMode(std::uint8_t mode);
  int GetViewKind() const;
  void SetViewKind(int kind);
  void GetViewTransform(TqmMatrixRec& matrix) const;
  void SetViewTransform(const TqmMatrixRec& matrix);
  void RepaintPanel();

 private:
  TklDesignCADPanel* panel_ = nullptr;    // a child control
  TklPlatformPopupMenu* menu_ = nullptr;  // not owned
};
