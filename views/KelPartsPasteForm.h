#pragma once
// "Paste Parts": shows an incoming design alone and lets the user snap to
// the node its parts will be held at while they are placed. OK stays
// disabled until a node is chosen, so a design without nodes can only be
// cancelled. The design stays its owner's.
//
// Windowed: forms. Main thread only.

#include "ui/KelMessengerForm.h"

class Assemblytyp;
class LinkNodetyp;
class TklPartsNodeSnapPanel;
class TklPlatformButton;
class TklPlatformPanel;
class TklPlatformToolBar;
class TklPlatformToolButton;
class TklViewManipulationFrame;

class TPartsPasteForm : public TklMessengerForm {
 public:
  explicit TPartsPasteForm(TklPlatformComponent* owner);

  Assemblytyp* GetDesign() const;
  // Shows the design and offers every one of its nodes.
  void SetDesign(Assemblytyp* design);
  LinkNodetyp* GetNode() const;
  void SetNode(LinkNodetyp* node);
  // OK exactly while a node is chosen.
  void RefreshOKButton();
  // Modal; true when closed with OK.
  bool Execute();
  bool Confirmed() const { return confirmed_; }

  TklPartsNodeSnapPanel* NodeSnapPanel() const { return snapPanel_; }
  TklViewManipulationFrame* ManipulationFrame() const { return frame_; }

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ViewButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  static void StartModule();

  TklPlatformPanel* MainPanel = nullptr;
  TklPlatformPanel* TopPanel = nullptr;
  TklPlatformPanel* ToolsPanel = nullptr;
  TklPlatformPanel* ManipulatorPanel = nullptr;
  TklPlatformPanel* ViewPanel = nullptr;
  TklPlatformPanel* DialogPanel = nullptr;
  TklPlatformToolBar* ViewToolBar = nullptr;
  TklPlatformToolButton* ISOViewToolButton = nullptr;
  TklPlatformToolButton* XYViewToolButton = nullptr;
  TklPlatformToolButton* XZViewToolButton = nullptr;
  TklPlatformToolButton* YZViewToolButton = nullptr;
  TklPlatformToolButton* ZoomExtentsToolButton = nullptr;
  TklPlatformToolButton* ZoomInToolButton = nullptr;
  TklPlatformToolButton* ZoomOutToolButton = nullptr;
  TklPlatformToolButton* PanLeftToolButton = nullptr;
  TklPlatformToolButton* PanRightToolButton = nullptr;
  TklPlatformToolButton* PanUpToolButton = nullptr;
  TklPlatformToolButton* PanDownToolButton = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;

 private:
  void CloseWith(bool confirmed);

  TklViewManipulationFrame* frame_ = nullptr;  // a child control
  TklPartsNodeSnapPanel* snapPanel_ = nullptr;  // a child control
  bool confirmed_ = false;
};
