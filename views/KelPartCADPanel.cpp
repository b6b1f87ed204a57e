/*
 * Drives the preview's design manager. A source part is handed to the display part, the manager
 * selects and regenerates it, and the view is zoomed and redrawn. A change signal of the private
 * design takes the shorter way through HandleDesignChanged to Refresh, which regenerates and
 * redraws but leaves the zoom alone. The constructor attaches design and display part to the
 * manager last, and the destructor undoes the links before the parts go.
 */
#include "views/KelPartCADPanel.h"

#include "commands/managers/KelPartDesignManager.h"
#include "model/KestAssembly.h"
#include "model/KestTransformedPart.h"
#include "views/KelPanelCADSystem.h"

namespace {

constexpr int kPreviewZoomFlags = 0;

TklSignalKey DesignChangedKey(Assemblytyp* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

TklPartCADPanel::TklPartCADPanel(TklPlatformComponent* owner)
    : TklCADMessengerPanel(owner), design_(std::make_unique<Assemblytyp>()) {
  auto display = std::make_unique<TransformedPartyp>(nullptr, true, IdentityMatrix);
  display_ = display.get();
  design_->AddPartAndSignal(std::move(display));
  // Connected after the display part is in, so that adding it does not call back into a panel
  // still being built.
  design_->ConnectHandler(this, DesignChangedKey(design_.get()),
                          TklHandler(this, TKL_OPERATION(TklPartCADPanel, HandleDesignChanged)));
  panel_ = TklDesignCADPanel::Create<TklDesignISOCADPanel>(this);
  SetDesignPanel(panel_);
  panel_->GetCADSystem()->SetShowIcons(true);
  panel_->SetDesignManager(TklPartDesignManager::CreateFor(nullptr));
  // design_ frees the design, so the hosted panel must not.
  panel_->SetOwnsDesign(false);
  GetManager()->AttachDesign(design_.get());
  GetManager()->SelectPart(display_);
}

TklPartCADPanel::~TklPartCADPanel() {
  design_->DisconnectHandler(this, DesignChangedKey(design_.get()),
                             TklHandler(this, TKL_OPERATION(TklPartCADPanel, HandleDesignChanged)));
  // The hosted panel and its manager go first: nothing draws the design
  // once its parts are gone.
  SetDesignPanel(nullptr);
  delete panel_;
  panel_ = nullptr;
  display_ = nullptr;
  design_->DeleteAll();
  design_.reset();
}

TklPartDesignManager* TklPartCADPanel::GetManager() const {
  return panel_ ? dynamic_cast<TklPartDesignManager*>(panel_->GetDesignManager()) : nullptr;
}

void TklPartCADPanel::SetSource(Partyp* source) {
  source_ = source;
  display_->SetSource(source);
  GetManager()->SelectPart(display_);
  GetManager()->Regenerate();
  ZoomExtents();
}

void TklPartCADPanel::ZoomExtents() {
  panel_->ZoomExtents(kPreviewZoomFlags);
  panel_->Redraw();
}

void TklPartCADPanel::ShowISOView() {
  panel_->ShowISOView(true);
  ZoomExtents();
}

void TklPartCADPanel::ShowXYView() {
  panel_->ShowXYView(true);
  ZoomExtents();
}

void TklPartCADPanel::ShowXZView() {
  panel_->ShowXZView(true);
  ZoomExtents();
}

void TklPartCADPanel::ShowYZView() {
  panel_->ShowYZView(true);
  ZoomExtents();
}

void TklPartCADPanel::Refresh() {
  GetManager()->Regenerate();
  panel_->Redraw();
}

void TklPartCADPanel::HandleDesignChanged(TklEventObject*, TklSIGArgs*) {
  // Without the panel there is no manager to regenerate with.
  if (panel_) Refresh();
}
