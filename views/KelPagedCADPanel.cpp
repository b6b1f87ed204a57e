/*
 * Builds a tabbed view from a fixed design page, an optional solid page and closable pages added
 * at run time, each with its own panel and design manager. The records in pages_ tie a tab's sheet
 * to its control, and the active page is found by matching the page control's active sheet against
 * them. Tab changes end in OnActivePageChanged, which rebuilds the solid or stops its spin and
 * then signals the window. Added panels are connected by messenger, so their changes reach this
 * panel too. The solid page can be missing or be removed while it is being shown, so solidPanel_
 * and solidSheet_ may be null.
 */
#include "views/KelPagedCADPanel.h"

#include "commands/managers/KelDesignManager.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelButtonPictures.h"
#include "ui/KelMessageDialog.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelOpenGLDesignPanel.h"
#include "views/KelOpenGLPanel.h"
#include "views/KelOpenGLSettings.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Null before StartModule and after StopModule, so each use has English words to fall back on.
struct TklPagedTexts {
  TklText* Design = nullptr;
  TklText* Solid = nullptr;
  TklText* Close = nullptr;
  TklText* NoOpenGL = nullptr;
};

TklPagedTexts& PagedTexts() {
  static TklPagedTexts texts;
  return texts;
}

}  // namespace

TklPagedCADPanel::~TklPagedCADPanel() {
  // The records merely point at the panels and sheets, so clearing them destroys no window. They
  // go first, while what they point at still exists.
  pages_.clear();
  // The item leaves its menu before the menu goes with the components.
  closeItem_.reset();
}

void TklPagedCADPanel::StartModule() {
  PagedTexts().Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  PagedTexts().Close = CurrentTextClass::CreateText("CLOSE_STR", "Close");
  PagedTexts().Solid = CurrentTextClass::CreateText("SOLID_STR", "Solid");
  PagedTexts().NoOpenGL = CurrentTextClass::CreateText(
      "NO_OPENGL_CONTEXT_STR", "Could not make an OpenGL context, so the Solid page is left out.");
}

void TklPagedCADPanel::StopModule() { PagedTexts() = {}; }

void TklPagedCADPanel::BuildView() {
  pageControl_ = new TklPlatformPageControl(this);
  pageControl_->SetName("PageControl");
  pageControl_->SetParent(this);
  pageControl_->SetAlign(TklAlign::Client);
  pageControl_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPagedCADPanel, PageControlChanged)));
  closeMenu_ = new TklPlatformPopupMenu(this);
  closeItem_.reset(TklMessengerMenuItem::CreateMenuItem(
      PagedTexts().Close ? PagedTexts().Close->GetText() : "Close", "", false, true,
      TklPlatformEvent(this, TKL_OPERATION(TklPagedCADPanel, CloseItemClick)), 0, "CloseItem"));
  closeMenu_->Items()->Add(closeItem_.get());
  const std::string design = PagedTexts().Design ? PagedTexts().Design->GetText() : "Design";
  designSheet_ = new TklPlatformTabSheet(this);
  designSheet_->SetPageControl(pageControl_);
  designSheet_->SetCaption(design);
  auto system = std::make_unique<TklISOPanelCADSystem>(this);
  system->Panel()->SetParent(designSheet_);
  system->Panel()->SetAlign(TklAlign::Client);
  SetCADSystem(std::move(system));
  // The record has no control, since this page shows the panel's own CAD system;
  // GetActivePagePanel then answers with this panel. The false marks the page as one that
  // ClosePage refuses.
  pages_.push_back(std::make_unique<TklPanelPage>("Design", false, 0, nullptr, designSheet_));
  // Returning here leaves solidSheet_ and solidPanel_ null, which is how the other methods know
  // that there is no solid page.
  if (!TklOpenGLSettings::DisplaySolids()) return;
  solidSheet_ = new TklPlatformTabSheet(this);
  solidSheet_->SetPageControl(pageControl_);
  solidSheet_->SetCaption(PagedTexts().Solid ? PagedTexts().Solid->GetText() : "Solid");
  solidPanel_ = new TklOpenGLDesignPanel(this);
  solidPanel_->SetName("SolidPanel");
  solidPanel_->SetParent(solidSheet_);
  solidPanel_->SetAlign(TklAlign::Client);
  // Set before a design can arrive, so that SetDesign only keeps the design and the recording
  // waits until the page is shown.
  solidPanel_->SetRefreshOnDemand(true);
  pages_.push_back(std::make_unique<TklPanelPage>("Solid", false, 0, solidPanel_, solidSheet_));
}

bool TklPagedCADPanel::GetDrawBackFaces() const { return solidPanel_ && solidPanel_->GetDrawBackFaces(); }

void TklPagedCADPanel::SetDrawBackFaces(bool draw) {
  if (solidPanel_) solidPanel_->SetDrawBackFaces(draw);
}

void TklPagedCADPanel::SetDesignManager(std::unique_ptr<TklDesignManager> manager) {
  // The base takes the manager first, so that GetDesign below answers for the new manager and not
  // the old one.
  TklDesignCADPanel::SetDesignManager(std::move(manager));
  if (solidPanel_) solidPanel_->SetDesign(GetDesign());
}

void TklPagedCADPanel::SignalDesignAttached(TklSIGArgs* callerArgs) {
  // The solid panel gets the design before the signal goes out, so handlers of the signal already
  // find it in place.
  if (solidPanel_) solidPanel_->SetDesign(GetDesign());
  TklDesignCADPanel::SignalDesignAttached(callerArgs);
}

void TklPagedCADPanel::ShowSolidPage() {
  try {
    // Runs each time the page is shown, so edits made on other pages appear in the solid. Only a
    // missing context is handled here; other exceptions pass to the caller.
    solidPanel_->RebuildWithProgress();
  } catch (const EklOpenGLError& error) {
    LeaveOutSolidPage(error.what());
  }
}

void TklPagedCADPanel::LeaveOutSolidPage(const std::string& reason) {
  // The window goes on with its CAD view; the page and its panel go.
  pageControl_->SetActivePage(designSheet_);
  const auto found = std::find_if(pages_.begin(), pages_.end(),
                                  [this](const auto& page) { return page->Sheet() == solidSheet_; });
  if (found != pages_.end()) pages_.erase(found);
  TklOpenGLDesignPanel* panel = solidPanel_;
  TklPlatformTabSheet* sheet = solidSheet_;
  // Cleared before the deletes and before OnActivePageChanged, so that nothing called from there
  // can reach the old panel or enter the solid branch again.
  solidPanel_ = nullptr;
  solidSheet_ = nullptr;
  // The panel sits in the sheet, so it is deleted first.
  delete panel;
  delete sheet;
  OnActivePageChanged();
  const std::string text = PagedTexts().NoOpenGL ? PagedTexts().NoOpenGL->GetText()
                                                 : "Could not make an OpenGL context, so the Solid page is left out.";
  // Shown last, when the page is gone and the window has been updated, so that events handled
  // while the dialog is open meet a consistent state.
  ShowMessageDialog(text + "\n" + reason, TklMessageType::Error, MessageButtonOK);
}

TklPanelPage* TklPagedCADPanel::GetActivePage() const {
  TklPlatformTabSheet* sheet = GetActiveSheet();
  for (const auto& page : pages_)
    if (sheet && page->Sheet() == sheet) return page.get();
  return nullptr;
}

TklDesignCADPanel* TklPagedCADPanel::GetActivePagePanel() {
  TklPanelPage* page = GetActivePage();
  if (!page) return nullptr;
  // The cast gives null both for the design page, which has no control, and for the solid page,
  // whose panel is not a TklDesignCADPanel. In both cases this panel is the answer.
  if (auto* panel = dynamic_cast<TklDesignCADPanel*>(page->Control())) return panel;
  return this;
}

bool TklPagedCADPanel::IsFirstPageActive() const { return pageControl_ && pageControl_->ActivePageIndex() == 0; }

TklPlatformTabSheet* TklPagedCADPanel::GetActiveSheet() const {
  return pageControl_ ? pageControl_->ActivePage() : nullptr;
}

void TklPagedCADPanel::SetActiveSheet(TklPlatformTabSheet* sheet) {
  if (!pageControl_) return;
  pageControl_->SetActivePage(sheet);
  OnActivePageChanged();
}

// Counts the pages that already bear the name and adds one: the first "Detail" gets 1, and with
// two present the next gets 3. It has to be called before the new record is added, or the page
// would count itself.
int TklPagedCADPanel::NextPageNumber(const std::string& name) const {
  return 1 + static_cast<int>(std::count_if(pages_.begin(), pages_.end(),
                                            [&name](const auto& page) { return page->Name() == name; }));
}

TklDesignCADPanel* TklPagedCADPanel::AddDesignPage(const std::string& name, TklCADComponentFrame* frame,
                                                   std::unique_ptr<TklDesignManager> manager) {
  auto* sheet = new TklPlatformTabSheet(this);
  sheet->SetPageControl(pageControl_);
  TklDesignCADPanel* panel = TklDesignCADPanel::Create(sheet);
  panel->SetParent(sheet);
  panel->SetAlign(TklAlign::Client);
  panel->SetDesignManager(std::move(manager));
  panel->SetViewManipulator(manipulator_);
  // The record keeps the panel's messenger because PagePanelDestroyed finds the record by
  // comparing that pointer with the signal's sender.
  auto page = std::make_unique<TklPanelPage>(name, true, NextPageNumber(name), panel, sheet, panel->GetMessenger());
  sheet->SetCaption(page->Caption());
  pages_.push_back(std::move(page));
  // The page panel's operation changes update this panel's, and its other
  // changes are relayed.
  TklMessenger* messenger = panel->GetMessenger();
  messenger->ConnectHandler(GetMessenger(), TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                            TklHandler(this, TKL_OPERATION(TklPagedCADPanel, PagePanelDestroyed)));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(panel, TKL_OPERATION(TklMessengerOperationPanel, SignalOperationsUpdated)),
                            TklHandler(this, TKL_OPERATION(TklPagedCADPanel, PageOperationsUpdated)));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(panel, TKL_OPERATION(TklDesignCADPanel, SignalToolbarFrameChanged)),
                            TklHandler(this, TKL_OPERATION(TklPagedCADPanel, RelayToolbarFrameChanged)));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(panel, TKL_OPERATION(TklDesignCADPanel, SignalCommandDialogChanged)),
                            TklHandler(this, TKL_OPERATION(TklPagedCADPanel, RelayCommandDialogChanged)));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(panel, TKL_OPERATION(TklDesignCADPanel, SignalDockedControlChanged)),
                            TklHandler(this, TKL_OPERATION(TklPagedCADPanel, RelayDockedControlChanged)));
  // Activated only when the record is stored and the handlers are connected, because the page
  // change looks up the active record to choose the tab's popup menu and to signal the window.
  SetActiveSheet(sheet);
  // Given last, so that a toolbar change signalled by this call is already relayed.
  panel->SetToolbarFrame(frame);
  return panel;
}

void TklPagedCADPanel::ClosePage(TklPanelPage* page) {
  if (!page || !page->IsClosable()) return;
  // Moves to the design page first, so that the page being deleted is not the active one.
  SetActiveSheet(designSheet_);
  auto found = std::find_if(pages_.begin(), pages_.end(), [page](const auto& p) { return p.get() == page; });
  if (found == pages_.end()) return;
  // The record is taken out of pages_ before the panel is deleted. Deleting the panel can signal
  // PagePanelDestroyed, which would otherwise erase the record and free it while its sheet is
  // still to be read. Here it finds no match, and the record lives until the end of this method;
  // after that the caller's page pointer is invalid.
  std::unique_ptr<TklPanelPage> record = std::move(*found);
  pages_.erase(found);
  // The control was created with the sheet and sits in it, so it goes first; deleting the sheet
  // first could leave this pointer dangling.
  delete record->Control();
  delete record->Sheet();
  UpdateOperations();
}

TklPanelPage* TklPagedCADPanel::LastClosablePage() const {
  for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
    if ((*it)->IsClosable()) return it->get();
  return nullptr;
}

TklDesignCADPanel* TklPagedCADPanel::LastAddedDesignPanel() const {
  TklPanelPage* page = LastClosablePage();
  return page ? dynamic_cast<TklDesignCADPanel*>(page->Control()) : nullptr;
}

bool TklPagedCADPanel::IsActivePageClosable() const {
  TklPanelPage* page = GetActivePage();
  return page && page->IsClosable();
}

void TklPagedCADPanel::CloseActivePage() {
  if (IsActivePageClosable()) ClosePage(GetActivePage());
}

// Each round closes the newest closable page and removes its record, so the loop ends when only
// the fixed pages are left.
void TklPagedCADPanel::CloseAllAddedPages() {
  while (TklPanelPage* page = LastClosablePage()) ClosePage(page);
}

void TklPagedCADPanel::SetViewManipulator(TklViewManipulator* manipulator) {
  // Kept as well as passed on, because AddDesignPage gives it to pages added later.
  manipulator_ = manipulator;
  TklDesignCADPanel::SetViewManipulator(manipulator);
  for (const auto& page : pages_)
    if (auto* panel = dynamic_cast<TklDesignCADPanel*>(page->Control())) panel->SetViewManipulator(manipulator);
}

void TklPagedCADPanel::OnActivePageChanged() {
  if (solidSheet_ && GetActiveSheet() == solidSheet_) {
    ShowSolidPage();
    // Leaving the page out told the window already.
    if (!solidSheet_) return;
  } else if (solidPanel_) {
    // Runs on a change to any page but the solid one, so the timer does not keep turning a picture
    // that is out of sight.
    solidPanel_->StopSpin();
  }
  SignalToolbarFrameChanged();
  SignalCommandDialogChanged();
  SignalDockedControlChanged();
  UpdateTabPopup();
  UpdateOperations();
}

void TklPagedCADPanel::UpdateTabPopup() { tabPopup_ = IsActivePageClosable() ? closeMenu_ : nullptr; }

void TklPagedCADPanel::CloseItemClick(TklPlatformComponent*, TklPlatformEventArgs&) { CloseActivePage(); }

// Covers a page panel that goes by another way than ClosePage. The sender is compared only as a
// pointer and not used, since it is being destroyed.
void TklPagedCADPanel::PagePanelDestroyed(TklEventObject* sender, TklSIGArgs*) {
  const auto found =
      std::find_if(pages_.begin(), pages_.end(), [sender](const auto& page) { return page->Messenger() == sender; });
  if (found != pages_.end()) pages_.erase(found);
}

void TklPagedCADPanel::PageControlChanged(TklPlatformComponent*, TklPlatformEventArgs&) { OnActivePageChanged(); }

void TklPagedCADPanel::PageOperationsUpdated(TklEventObject*, TklSIGArgs*) { GetOperationComponents()->RefreshAll(); }

// View manipulation ----------------------------------------------------------------------------

void TklFrameViewManipulator::SetMode(std::uint8_t mode) {
  // The base takes the mode first, because UpdateButtons reads it back through GetMode.
  TklViewManipulator::SetMode(mode);
  if (frame_) frame_->UpdateButtons();
}

TklViewManipulationFrame::TklViewManipulationFrame(TklPlatformComponent* owner)
    : TklMessengerFrame(owner), manipulator_(std::make_unique<TklFrameViewManipulator>(this)) {
  SetName("ViewManipulationFrame");
  ViewToolBar = new TklPlatformToolBar(this);
  ViewToolBar->SetName("ViewToolBar");
  ViewToolBar->SetParent(this);
  ViewToolBar->SetAlign(TklAlign::Client);
  const auto button = [this](const char* name, const char* caption, const char* picture, auto click) {
    auto* made = new TklPlatformToolButton(this);
    made->SetName(name);
    made->SetParent(ViewToolBar);
    made->SetCaption(caption);
    made->SetHint(caption);
    made->SetPicture(TklButtonPictures::Of(picture));
    made->SetEvent("OnClick", TklPlatformEvent(this, click));
    return made;
  };
  SelectToolButton =
      button("SelectToolButton", "Select", "select", TKL_OPERATION(TklViewManipulationFrame, SelectClick));
  PanToolButton = button("PanToolButton", "Pan View", "pan-view", TKL_OPERATION(TklViewManipulationFrame, PanClick));
  RotateToolButton =
      button("RotateToolButton", "Rotate View", "rotate-view", TKL_OPERATION(TklViewManipulationFrame, RotateClick));
  // As wide as its buttons: a frame placed at a side keeps its width, and
  // one narrower than its bar would hide the buttons behind a chevron.
  SetWidth(ViewToolBar->Widget()->layout()->sizeHint().width());
  UpdateButtons();
}

TklViewManipulationFrame::~TklViewManipulationFrame() = default;

// Needs all three buttons, so the constructor calls it only after making them. A mode equal to
// none of the three leaves every button up.
void TklViewManipulationFrame::UpdateButtons() {
  const std::uint8_t mode = manipulator_ ? manipulator_->GetMode() : 0;
  SelectToolButton->SetDown(mode == TklViewManipulator::kNone);
  PanToolButton->SetDown(mode == TklViewManipulator::kPan);
  RotateToolButton->SetDown(mode == TklViewManipulator::kRotate);
}

// The click handlers only set the mode; the buttons follow through
// TklFrameViewManipulator::SetMode, so a mode set there from elsewhere shows on them too.
void TklViewManipulationFrame::SelectClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  manipulator_->SetMode(TklViewManipulator::kNone);
}

void TklViewManipulationFrame::PanClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  manipulator_->SetMode(TklViewManipulator::kPan);
}

void TklViewManipulationFrame::RotateClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  manipulator_->SetMode(TklViewManipulator::kRotate);
}
