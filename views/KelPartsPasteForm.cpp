/*
 * Builds the paste window in code and reduces it to one answer: confirmed or not. A pick in the
 * snap panel calls the change handler, which enables OK; OK and Cancel both go through CloseWith,
 * which stores the answer that Execute returns once the modal loop ends. The chosen node is not
 * copied here but read from the snap panel whenever it is needed.
 */
#include "views/KelPartsPasteForm.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelButtonPictures.h"
#include "ui/KelFormPanel.h"
#include "ui/KelTranslationManager.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPartsNodeSnapPanel.h"

#include <string>

namespace {

#define KEL_PASTE_FORM_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TPartsPasteForm, Name))

}  // namespace

TPartsPasteForm::TPartsPasteForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Paste Parts");
  SetClientSize(627, 403);
  // Parents are created before the panels placed in them. Of the 403 units of client height the
  // bottom strip takes 41, leaving 362 for MainPanel; its top strip takes 32, leaving 330 for the
  // view.
  MainPanel = AddFormPanel(this, this, "MainPanel", TklAlign::Client, 400);
  DialogPanel = AddFormPanel(this, this, "DialogPanel", TklAlign::Bottom, 41);
  TopPanel = AddFormPanel(this, MainPanel, "TopPanel", TklAlign::Top, 32);
  ViewPanel = AddFormPanel(this, MainPanel, "ViewPanel", TklAlign::Client, 360);
  ManipulatorPanel = AddFormPanel(this, TopPanel, "ManipulatorPanel", TklAlign::Right, 112);
  ToolsPanel = AddFormPanel(this, TopPanel, "ToolsPanel", TklAlign::Client, 32);
  ViewToolBar = new TklPlatformToolBar(this);
  ViewToolBar->SetName("ViewToolBar");
  ViewToolBar->SetParent(ToolsPanel);
  ViewToolBar->SetAlign(TklAlign::Client);
  // With view true the button becomes a grouped check button, so the four view directions act as
  // one choice; the others are plain push buttons. All share ViewButtonClick, which tells them
  // apart by sender.
  const auto button = [this](const char* name, const char* hint, bool view, const char* picture) {
    auto* made = new TklPlatformToolButton(this);
    made->SetName(name);
    made->SetParent(ViewToolBar);
    made->SetHint(hint);
    made->SetPicture(TklButtonPictures::Of(picture));
    made->SetBounds(0, 0, 24, 24);
    if (view) {
      made->SetStyle(TklToolButtonStyle::Check);
      made->SetGrouped(true);
    }
    made->SetEvent("OnClick", KEL_PASTE_FORM_EVENT(ViewButtonClick));
    return made;
  };
  ISOViewToolButton = button("ISOViewToolButton", "Isometric View", true, "view-iso");
  // Matches the isometric panel that the snap panel starts with.
  ISOViewToolButton->SetDown(true);
  XYViewToolButton = button("XYViewToolButton", "XY View", true, "view-xy");
  XZViewToolButton = button("XZViewToolButton", "XZ View", true, "view-xz");
  YZViewToolButton = button("YZViewToolButton", "YZ View", true, "view-yz");
  ZoomExtentsToolButton = button("ZoomExtentsToolButton", "Zoom Extents", false, "zoom-extents");
  ZoomInToolButton = button("ZoomInToolButton", "Zoom In", false, "zoom-in");
  ZoomOutToolButton = button("ZoomOutToolButton", "Zoom Out", false, "zoom-out");
  PanLeftToolButton = button("PanLeftToolButton", "Pan Left", false, "pan-left");
  PanRightToolButton = button("PanRightToolButton", "Pan Right", false, "pan-right");
  PanUpToolButton = button("PanUpToolButton", "Pan Up", false, "pan-up");
  PanDownToolButton = button("PanDownToolButton", "Pan Down", false, "pan-down");
  OKButton = new TklPlatformButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(DialogPanel);
  // The two buttons leave a gap of 9 (456 + 75 = 531, then 540), and Cancel ends at 615, 12 short
  // of the client width of 627.
  OKButton->SetBounds(456, 8, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(KEL_PASTE_FORM_EVENT(OKButtonClick));
  CancelButton = new TklPlatformButton(this);
  CancelButton->SetName("CancelButton");
  CancelButton->SetParent(DialogPanel);
  CancelButton->SetBounds(540, 8, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(KEL_PASTE_FORM_EVENT(CancelButtonClick));

  frame_ = TklMessengerFrame::Create<TklViewManipulationFrame>(this);
  frame_->SetParent(ManipulatorPanel);
  frame_->SetAlign(TklAlign::Right);
  snapPanel_ = new TklPartsNodeSnapPanel(this);
  snapPanel_->SetParent(ViewPanel);
  snapPanel_->SetAlign(TklAlign::Client);
  // Runs after a pick as well as after SetNode, so OK follows the node whichever way it was set.
  snapPanel_->SetChangeHandler([this](TklPartsNodeSnapPanel*) { RefreshOKButton(); });
  // Needs both the frame and the snap panel, so it comes after the two are created.
  snapPanel_->GetISOPanel()->GetCADSystem()->SetViewManipulator(frame_->Manipulator());
  SetEvent("OnShow", KEL_PASTE_FORM_EVENT(FormShow));
  OKButton->SetEnabled(false);
}

Assemblytyp* TPartsPasteForm::GetDesign() const { return snapPanel_->GetDesign(); }

void TPartsPasteForm::SetDesign(Assemblytyp* design) {
  // The design is attached first, because the null part below means every part and the list is
  // filled from the attached design. That second call also starts the first snap. A null design
  // leaves nothing to snap to, and the paste command uses this to let go of its design.
  snapPanel_->SetDesign(design);
  snapPanel_->SetSnapPart(nullptr);
}

LinkNodetyp* TPartsPasteForm::GetNode() const { return snapPanel_->GetNode(); }
void TPartsPasteForm::SetNode(LinkNodetyp* node) { snapPanel_->SetNode(node); }

void TPartsPasteForm::RefreshOKButton() { OKButton->SetEnabled(GetNode() != nullptr); }

bool TPartsPasteForm::Execute() {
  // Reset on each run, so that a window closed without either button counts as cancelled and an
  // earlier OK does not carry over.
  confirmed_ = false;
  CenterOnScreen();
  ShowModal();
  return confirmed_;
}

// Fits the view when the window appears, since SetDesign does not zoom.
void TPartsPasteForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) { snapPanel_->ZoomExtents(); }

void TPartsPasteForm::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Enter must not confirm what the disabled button would not.
  if (!GetNode()) return;
  CloseWith(true);
}

void TPartsPasteForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { CloseWith(false); }

void TPartsPasteForm::CloseWith(bool confirmed) {
  confirmed_ = confirmed;
  // The modal result ends ShowModal. Shown without a modal loop, the form would stay open, so it
  // is closed explicitly.
  SetModalResult(confirmed ? ModalResultOk : ModalResultCancel);
  if (!IsModal()) Close();
}

void TPartsPasteForm::ViewButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  TklDesignISOCADPanel* view = snapPanel_->GetISOPanel();
  if (sender == ISOViewToolButton) snapPanel_->ShowISOView();
  if (sender == XYViewToolButton) snapPanel_->ShowXYView();
  if (sender == XZViewToolButton) snapPanel_->ShowXZView();
  if (sender == YZViewToolButton) snapPanel_->ShowYZView();
  // A change of direction is followed by a fit: XY View first turns the view and then zooms to the
  // extents, while Zoom In and the pan buttons skip this and keep the current framing.
  if (sender == ISOViewToolButton || sender == XYViewToolButton || sender == XZViewToolButton ||
      sender == YZViewToolButton || sender == ZoomExtentsToolButton)
    snapPanel_->ZoomExtents();
  if (sender == ZoomInToolButton) view->ZoomIn();
  if (sender == ZoomOutToolButton) view->ZoomOut();
  if (sender == PanLeftToolButton) view->PanLeft();
  if (sender == PanRightToolButton) view->PanRight();
  if (sender == PanUpToolButton) view->PanUp();
  if (sender == PanDownToolButton) view->PanDown();
}

void TPartsPasteForm::StartModule() {
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // The lookup keeps a repeated start from registering the class twice; without a translation
    // manager nothing is registered.
    if (!manager->FindDialogForClass(typeid(TPartsPasteForm))) manager->RegisterFormClass<TPartsPasteForm>();
  }
}

#undef KEL_PASTE_FORM_EVENT
