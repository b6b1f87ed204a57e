/*
 * Shows a design as a solid in a square OpenGL panel centred in this one. RefreshSolid records all
 * parts of the design into an entity group that this panel owns and the draw panel only points to.
 * The pointer in the draw panel is therefore switched or cleared before a group is freed. The
 * design is not owned; its destroyed signal clears it together with the solid.
 */
#include "views/KelOpenGLDesignPanel.h"

#include "drawing/KelColorGlobalVariable.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelProgress.h"
#include "model/KestAssembly.h"
#include "views/KelOpenGLPanel.h"
#include "views/KelOpenGLSettings.h"

#include <algorithm>

TklOpenGLDesignPanel::TklOpenGLDesignPanel(TklPlatformComponent* owner) : TklMessengerPanel(owner) {
  SetBevelOuter(TklPanelBevel::None);
  drawPanel_ = new TklOpenGLDrawPanel(this);
  drawPanel_->SetName("DrawPanel");
  drawPanel_->SetParent(this);
  // Needs the draw panel to exist, since it colours both panels.
  UpdateColours();
  if (TklColorGlobalVariable* setting = TklOpenGLSettings::BackgroundColorSetting())
    setting->ConnectHandler(GetMessenger(), TklSignalKey(setting, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)),
                            TklHandler(this, TKL_OPERATION(TklOpenGLDesignPanel, BackgroundChanged)));
}

TklOpenGLDesignPanel::~TklOpenGLDesignPanel() {
  WatchDesign(false);
  if (TklColorGlobalVariable* setting = TklOpenGLSettings::BackgroundColorSetting())
    setting->DisconnectHandler(GetMessenger(),
                               TklSignalKey(setting, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)),
                               TklHandler(this, TKL_OPERATION(TklOpenGLDesignPanel, BackgroundChanged)));
  // The draw panel goes with the components, after the solid it points to.
  drawPanel_->SetEntities(nullptr);
}

// Acts on the design held at the moment, so SetDesign calls it once before and once after changing
// design_.
void TklOpenGLDesignPanel::WatchDesign(bool watch) {
  if (!design_) return;
  const TklSignalKey key(design_, TKL_OPERATION(TklEventObject, SignalDestroyed));
  const TklHandler handler(this, TKL_OPERATION(TklOpenGLDesignPanel, DesignDestroyed));
  if (watch) design_->ConnectHandler(GetMessenger(), key, handler);
  else design_->DisconnectHandler(GetMessenger(), key, handler);
}

// Setting the same design again still records the solid anew, unless refreshing is left to demand.
void TklOpenGLDesignPanel::SetDesign(Assemblytyp* design) {
  if (design != design_) {
    WatchDesign(false);
    design_ = design;
    WatchDesign(true);
  }
  if (!refreshOnDemand_) RefreshSolid();
}

bool TklOpenGLDesignPanel::GetDrawBackFaces() const { return drawPanel_->GetDrawBackFaces(); }

void TklOpenGLDesignPanel::SetDrawBackFaces(bool draw) { drawPanel_->SetDrawBackFaces(draw); }

void TklOpenGLDesignPanel::RefreshSolid() {
  if (!design_) return;
  Assemblytyp* design = design_;
  TklOwnedEntity<TklEntities> solid =
      TklDesignCADStream::RecordEntities([design](TklCADStream& stream) { design->RecordAllParts(stream); });
  drawPanel_->SetMonochrome(false);
  // The draw panel gets the new group while the old one still lives; the move below then frees the
  // old one. In the other order the draw panel would briefly point to a freed group.
  drawPanel_->SetEntities(solid.get());
  solid_ = std::move(solid);
}

// This panel needs the colour too, because it shows in the strips beside the square draw panel.
void TklOpenGLDesignPanel::UpdateColours() {
  const TklColor background = TklOpenGLSettings::BackgroundColor();
  SetColor(background);
  drawPanel_->SetColor(background);
}

// The solid is renewed first, so that InitGL and the repaint work with the new entities.
void TklOpenGLDesignPanel::Rebuild() {
  RefreshSolid();
  drawPanel_->InitGL();
  drawPanel_->RepaintGL();
}

void TklOpenGLDesignPanel::RebuildWithProgress() {
  TklProgress::Current().RunWithProgress([this](TklProgress&) { Rebuild(); });
}

void TklOpenGLDesignPanel::StopSpin() { drawPanel_->StopSpin(); }

// The draw panel lets go of the solid before it is freed, and the repaint then removes it from the
// screen.
void TklOpenGLDesignPanel::DesignDestroyed(TklEventObject*, TklSIGArgs*) {
  design_ = nullptr;
  drawPanel_->SetEntities(nullptr);
  solid_.reset();
  drawPanel_->RepaintGL();
}

void TklOpenGLDesignPanel::BackgroundChanged(TklEventObject*, TklSIGArgs*) { UpdateColours(); }

void TklOpenGLDesignPanel::WidgetResized() {
  TklMessengerPanel::WidgetResized();
  // The shorter side sets the square and the rest is split evenly: a client area of 800 by 600
  // gives a 600 square at (100, 0).
  const int side = std::min(ClientWidth(), ClientHeight());
  drawPanel_->SetBounds((ClientWidth() - side) / 2, (ClientHeight() - side) / 2, side, side);
}
