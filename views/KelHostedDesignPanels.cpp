/*
 * Passes view changes of a CAD system to one handler, and lets a messenger panel stand in for the
 * design panel it holds. The first panel is connected to the view signal only while a handler is
 * set. The second remembers the menu itself, so a menu set before there is a panel reaches the
 * panel later.
 */
#include "views/KelHostedDesignPanels.h"

#include "views/KelISOPanelCADSystem.h"

TklDesignISOCADPanel::~TklDesignISOCADPanel() {
  // The system would otherwise keep a handler that points to a dead panel.
  if (viewChanged_) Listen(false);
}

TklISOPanelCADSystem* TklDesignISOCADPanel::GetISOCADSystem() const {
  return dynamic_cast<TklISOPanelCADSystem*>(GetCADSystem());
}

void TklDesignISOCADPanel::Listen(bool connect) {
  TklCADSystem* system = GetCADSystem();
  if (!system) return;
  // Key and handler are built alike for both directions, so that the disconnect matches the
  // earlier connect.
  const TklSignalKey key(system, TKL_OPERATION(TklCADSystem, SignalViewChanged));
  const TklHandler handler(this, TKL_OPERATION(TklDesignISOCADPanel, OnSystemViewChanged));
  if (connect) system->ConnectHandler(GetMessenger(), key, handler);
  else system->DisconnectHandler(GetMessenger(), key, handler);
}

void TklDesignISOCADPanel::SetViewChangedHandler(ViewChangedHandler handler) {
  // Replacing one handler by another would otherwise connect the panel twice.
  if (viewChanged_) Listen(false);
  viewChanged_ = std::move(handler);
  if (viewChanged_) Listen(true);
}

void TklDesignISOCADPanel::OnSystemViewChanged(TklEventObject*, TklSIGArgs*) {
  if (viewChanged_) viewChanged_(this);
}

void TklCADMessengerPanel::SetDesignPanel(TklDesignCADPanel* panel) {
  if (panel_) {
    // Taken back only if it is still the lent one; a menu that was set directly on the system
    // stays.
    if (menu_ && panel_->GetCADSystem()->GetPopupMenu() == menu_) panel_->GetCADSystem()->SetPopupMenu(nullptr);
    panel_->SetParent(nullptr);
  }
  panel_ = panel;
  if (!panel_) return;
  panel_->SetParent(this);
  panel_->SetAlign(TklAlign::Client);
  panel_->GetCADSystem()->SetPopupMenu(menu_);
}

void TklCADMessengerPanel::SetPopupMenu(TklPlatformPopupMenu* menu) {
  menu_ = menu;
  if (panel_) panel_->GetCADSystem()->SetPopupMenu(menu);
}

TklDimensionEditor* TklCADMessengerPanel::GetDimensionEditor() const {
  return panel_ ? panel_->GetDimensionEditor() : nullptr;
}

void TklCADMessengerPanel::SetDimensionEditor(TklDimensionEditor* editor) {
  if (panel_) panel_->SetDimensionEditor(editor);
}

std::uint8_t TklCADMessengerPanel::GetCaptionMode() const { return panel_ ? panel_->GetCaptionMode() : 0; }

void TklCADMessengerPanel::SetCaptionMode(std::uint8_t mode) {
  if (panel_) panel_->SetCaptionMode(mode);
}

int TklCADMessengerPanel::GetViewKind() const { return panel_ ? panel_->GetCADSystem()->GetViewKind() : -1; }

void TklCADMessengerPanel::SetViewKind(int kind) {
  if (panel_) panel_->GetCADSystem()->SetViewKind(kind);
}

void TklCADMessengerPanel::GetViewTransform(TqmMatrixRec& matrix) const {
  if (panel_) panel_->GetViewTransform(matrix);
  else matrix.SetIdentity();
}

void TklCADMessengerPanel::SetViewTransform(const TqmMatrixRec& matrix) {
  if (panel_) panel_->SetViewTransform(matrix);
}

void TklCADMessengerPanel::RepaintPanel() {
  if (panel_) panel_->Redraw();
}
