#pragma once
// The panel on a design window's "Solid" page: a square draw panel in its
// middle showing the design's faces as a lit solid in full colour on the
// background colour. The solid is recorded from the design's parts when
// asked (RefreshSolid), so a page that is never shown costs nothing; a
// change of "OPENGL_SOLID_BACKGROUND_COLOR" recolours both panels at once.
//
// Windowed: panels. Main thread only.

#include "drawing/KelEntity.h"
#include "ui/KelMessengerForm.h"

class Assemblytyp;
class TklEntities;
class TklOpenGLDrawPanel;

class TklOpenGLDesignPanel : public TklMessengerPanel {
 public:
  explicit TklOpenGLDesignPanel(TklPlatformComponent* owner);
  ~TklOpenGLDesignPanel() override;

  // Keeps the design (not owned; forgotten when it goes) and, unless the
  // solid is refreshed on demand, records it at once.
  void SetDesign(Assemblytyp* design);
  Assemblytyp* GetDesign() const { return design_; }
  bool GetRefreshOnDemand() const { return refreshOnDemand_; }
  void SetRefreshOnDemand(bool onDemand) { refreshOnDemand_ = onDemand; }
  bool GetDrawBackFaces() const;
  void SetDrawBackFaces(bool draw);
  // Records the design's parts and gives them to the draw panel.
  void RefreshSolid();
  // Both panels take the background colour.
  void UpdateColours();
  // The solid recorded again and the context set up again, then drawn.
  // EklOpenGLError when the display gives no context.
  void Rebuild();
  // Rebuild under the program's progress display.
  void RebuildWithProgress();
  void StopSpin();
  TklOpenGLDrawPanel* DrawPanel() const { return drawPanel_; }
  // What the draw panel shows; none before the first refresh.
  TklEntities* Solid() const { return solid_.get(); }

  void DesignDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void BackgroundChanged(TklEventObject* sender, TklSIGArgs* args);

 protected:
  // The draw panel stays a centred square.
  void WidgetResized() override;

 private:
  void WatchDesign(bool watch);

  TklOpenGLDrawPanel* drawPanel_ = nullptr;  // owned as a component
  Assemblytyp* design_ = nullptr;            // not owned
  TklOwnedEntity<TklEntities> solid_;
  bool refreshOnDemand_ = false;
};
