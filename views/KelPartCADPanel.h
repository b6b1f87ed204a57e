#pragma once
// A self-contained preview of one part: an isometric design panel of its
// own over a one-part design of its own, whose display part draws the shown
// part without owning it. Freeing the panel frees its design and display
// part, never the part shown.
//
// Windowed: panels. Main thread only.

#include "views/KelHostedDesignPanels.h"

#include <memory>

class Assemblytyp;
class Partyp;
class TklPartDesignManager;
class TransformedPartyp;

class TklPartCADPanel : public TklCADMessengerPanel {
 public:
  explicit TklPartCADPanel(TklPlatformComponent* owner);
  ~TklPartCADPanel() override;

  Partyp* GetSource() const { return source_; }
  // The display part shows the part (none: nothing) and the view zooms to it.
  void SetSource(Partyp* source);

  void ZoomExtents();
  void ShowISOView();
  void ShowXYView();
  void ShowXZView();
  void ShowYZView();
  // The manager regenerates and the view redraws.
  void Refresh();
  void HandleDesignChanged(TklEventObject* sender, TklSIGArgs* args);

  Assemblytyp* GetDesign() const { return design_.get(); }
  TransformedPartyp* GetDisplayPart() const { return display_; }
  TklDesignISOCADPanel* GetISOPanel() const { return panel_; }
  TklPartDesignManager* GetManager() const;

 private:
  Partyp* source_ = nullptr;  // not owned
  std::unique_ptr<Assemblytyp> design_;
  TransformedPartyp* display_ = nullptr;  // owned by the design
  TklDesignISOCADPanel* panel_ = nullptr;  // a child control
};
