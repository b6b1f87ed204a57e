/*
 * Builds and runs a modal dialog around one special part. RunSpecialWizard creates the form, hands
 * it the part through SetSpecialPart, shows it, and on OK calls back so that EditAndApply or Edit
 * can use the result before the form is released. The preview design holds the part; a change
 * reported by the design manager comes in through OnDesignChanged and ends in ShowRegenerated,
 * which updates the view. The manager is reached through the CAD panel, so the panel has to exist
 * before a manager can be set. Menu and tool bar are built from two tables tied together by item
 * names.
 */
#include "duct/KelSpecialForm.h"

#include "commands/managers/KelPartDesignManager.h"
#include "model/KestSpecial.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelButtonPictures.h"
#include "shell/KelMenuBuilder.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelFormPanel.h"
#include "ui/KelTranslationManager.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <functional>
#include <vector>

namespace {

// Binds a handler of the form to a control event. It uses `this`, so it works only inside member
// functions.
#define KEL_SPECIAL_FORM_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TSpecialForm, Name))

// The display's zoom: the design alone, without icons.
constexpr int kSpecialZoomFlags = 0;

// One line of the main menu: depth below the bar, name, caption, shortcut
// and what the item does (none for a menu or a separator).
struct SpecialMenuLine {
  // 0 hangs on the bar, 1 under the nearest earlier line of depth 0. A line may be at most one
  // deeper than the line before it, or BuildMenus would find a null parent for it.
  int Depth;
  // Also the key by which MenuClick finds the line again and by which a view button names its
  // item, so it must be unique in the table.
  const char* Name;
  const char* Caption;
  const char* ShortCut;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the form comes
  // in as the argument.
  void (*Run)(TSpecialForm& form);
};

// Taking the view as a member pointer lets the four view items share one path. The zoom comes
// after the switch so that it fits the design as seen from the new direction.
void ShowView(TSpecialForm& form, void (TklDesignCADPanel::*view)(bool)) {
  (form.DesignPanel()->*view)(true);
  form.DesignPanel()->ZoomExtents(kSpecialZoomFlags);
}

const SpecialMenuLine kSpecialMenu[] = {
    {0, "File1", "File", "", nullptr},
    {1, "Close1", "Close", "", [](TSpecialForm& f) { f.Close(); }},
    {0, "View1", "View", "", nullptr},
    {1, "ISOView1", "ISO View", "", [](TSpecialForm& f) { ShowView(f, &TklDesignCADPanel::ShowISOView); }},
    {1, "XYView1", "XY View", "", [](TSpecialForm& f) { ShowView(f, &TklDesignCADPanel::ShowXYView); }},
    {1, "XZView1", "XZ View", "", [](TSpecialForm& f) { ShowView(f, &TklDesignCADPanel::ShowXZView); }},
    {1, "YZView1", "YZ View", "", [](TSpecialForm& f) { ShowView(f, &TklDesignCADPanel::ShowYZView); }},
    {1, "N1", "-", "", nullptr},
    {1, "ZoomExtents1", "Zoom Extents", "F2", [](TSpecialForm& f) { f.DesignPanel()->ZoomExtents(kSpecialZoomFlags); }},
    {1, "ZoomIn1", "Zoom In", "Ctrl+I", [](TSpecialForm& f) { f.DesignPanel()->ZoomIn(); }},
    {1, "ZoomOut1", "Zoom Out", "Ctrl+O", [](TSpecialForm& f) { f.DesignPanel()->ZoomOut(); }},
    {1, "N2", "-", "", nullptr},
    {1, "PanLeft1", "Pan Left", "Ctrl+L", [](TSpecialForm& f) { f.DesignPanel()->PanLeft(); }},
    {1, "PanRight1", "Pan Right", "Ctrl+R", [](TSpecialForm& f) { f.DesignPanel()->PanRight(); }},
    {1, "PanUp1", "Pan Up", "Ctrl+U", [](TSpecialForm& f) { f.DesignPanel()->PanUp(); }},
    {1, "PanDown1", "Pan Down", "Ctrl+D", [](TSpecialForm& f) { f.DesignPanel()->PanDown(); }},
    {0, "Design1", "Design", "", nullptr},
    {1, "WeldAll1", "Weld All", "", [](TSpecialForm& f) { f.WeldAll(); }},
    {1, "OutlineAll1", "Outline All", "", [](TSpecialForm& f) { f.OutlineAll(); }},
};

// The view buttons, each standing for its menu item.
struct SpecialViewButton {
  const char* Name;
  const char* Hint;
  int ImageIndex;
  // Must equal a Name in kSpecialMenu; with no such item the button's click does nothing.
  const char* MenuItem;
  const char* Picture;
};
// The order matters: BuildToolBar assigns the buttons to the form's fields by position, ISO, XY,
// XZ, YZ.
const SpecialViewButton kViewButtons[] = {
    {"ISOToolButton", "ISO View", 32, "ISOView1", "view-iso"},
    {"XYToolButton", "XY View", 29, "XYView1", "view-xy"},
    {"XZToolButton", "XZ View", 31, "XZView1", "view-xz"},
    {"YZToolButton", "YZ View", 30, "YZView1", "view-yz"},
};

// With a top of 8 and a height of 25 the button sits centred in the 41 high button panel (8 + 25 +
// 8). OK at 24 ends at 99, which leaves 5 before Cancel at 104.
TklPlatformButton* SpecialButton(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                 const char* caption, int left) {
  auto* button = new TklPlatformButton(owner);
  button->SetName(name);
  button->SetParent(parent);
  button->SetCaption(caption);
  button->SetBounds(left, 8, 75, 25);
  return button;
}

// Searches depth first and returns the first match, so an item's submenu is searched before its
// next sibling. The root's own name is not compared.
TklPlatformMenuItem* FindMenuItem(TklPlatformMenuItem* root, const std::string& name) {
  if (!root) return nullptr;
  for (int i = 0; i < root->Count(); ++i) {
    TklPlatformMenuItem* item = root->Item(i);
    if (item->Name() == name) return item;
    if (TklPlatformMenuItem* inner = FindMenuItem(item, name)) return inner;
  }
  return nullptr;
}

}  // namespace

void TSpecialForm::StartModule() {
  // Without a translation manager nothing is registered, and the lookup keeps a repeated call from
  // registering the class twice.
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    if (!manager->FindDialogForClass(typeid(TSpecialForm))) manager->RegisterFormClass<TSpecialForm>();
  }
}

TSpecialForm::TSpecialForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner), preview_(std::make_unique<Assemblytyp>()) {
  SetName("SpecialForm");
  SetCaption("Special Design Wizard");
  SetClientSize(682, 467);
  BuildToolBar(AddFormPanel(this, this, "ToolbarPanel", TklAlign::Top, 41));
  TklPlatformPanel* buttons = AddFormPanel(this, this, "ButtonPanel", TklAlign::Bottom, 41);
  OKButton = SpecialButton(this, buttons, "OKButton", "OK", 24);
  OKButton->SetOnClick(KEL_SPECIAL_FORM_EVENT(OKClick));
  CancelButton = SpecialButton(this, buttons, "CancelButton", "Cancel", 104);
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(KEL_SPECIAL_FORM_EVENT(CancelClick));

  editor_ = new TklDimensionEditor(this);
  editor_->SetName("DimensionEditor");
  editor_->SetParent(AddFormPanel(this, this, "InputPanel", TklAlign::Left, 225));
  editor_->SetAlign(TklAlign::Client);
  panel_ = TklDesignCADPanel::Create(this);
  panel_->SetParent(AddFormPanel(this, this, "ViewPanel", TklAlign::Client, 0));
  panel_->SetAlign(TklAlign::Client);
  // The dimensions of the shown entities are the ones edited.
  panel_->GetCADSystem()->SetDisplayMode(0);
  panel_->SetDimensionEditor(editor_);
  // Goes through panel_, so it has to follow the panel's creation; it also connects the manager's
  // change signal to this form.
  SetDesignManager(TklPartDesignManager::CreateFor(nullptr));
  panel_->ShowXYView(true);
  // preview_ keeps ownership of the design, so the panel is told that it does not own it before it
  // is given one.
  panel_->SetOwnsDesign(false);
  panel_->SetDesign(preview_.get());
  BuildMenus();
  SetOnShow(KEL_SPECIAL_FORM_EVENT(FormShow));
}

TSpecialForm::~TSpecialForm() {
  // The view and its manager go first: nothing draws the preview once its
  // parts are gone.
  if (TklDesignManager* manager = GetDesignManager()) manager->ClearDesignChangedHandler();
  panel_->SetDimensionEditor(nullptr);
  delete panel_;
  // FreePreviewDesign and GetDesignManager test this pointer; left set, the call below would reach
  // into the deleted panel.
  panel_ = nullptr;
  FreePreviewDesign();
}

void TSpecialForm::BuildToolBar(TklPlatformControl* parent) {
  ToolBar1 = new TklPlatformToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetParent(parent);
  ToolBar1->SetAlign(TklAlign::Client);
  std::vector<TklPlatformToolButton*> made;
  for (const SpecialViewButton& line : kViewButtons) {
    auto* button = new TklPlatformToolButton(this);
    button->SetName(line.Name);
    button->SetHint(line.Hint);
    button->SetImageIndex(line.ImageIndex);
    button->SetPicture(TklButtonPictures::Of(line.Picture));
    button->SetParent(ToolBar1);
    button->SetOnClick(KEL_SPECIAL_FORM_EVENT(ToolButtonClick));
    made.push_back(button);
  }
  ISOToolButton = made[0];
  XYToolButton = made[1];
  XZToolButton = made[2];
  YZToolButton = made[3];
}

void TSpecialForm::BuildMenus() {
  MainMenu1 = new TklPlatformMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  std::vector<TklPlatformMenuItem*> parents{MainMenu1->Items()};
  for (const SpecialMenuLine& line : kSpecialMenu) {
    // parents[d] is what a line of depth d hangs under, with the bar's root at 0. After File1 the
    // list is [root, File1]; Close1 (depth 1) keeps both and goes under File1; View1 (depth 0)
    // then cuts the list to [root] and joins the bar.
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformEvent click = line.Run ? KEL_SPECIAL_FORM_EVENT(MenuClick) : TklPlatformEvent{};
    parents.push_back(AddDesignedMenuItem(this, parents.back(), line.Name, line.Caption, line.ShortCut, click));
  }
  SetMenu(MainMenu1);
}

TklPlatformMenuItem* TSpecialForm::MenuItem(const std::string& name) const {
  return FindMenuItem(MainMenu1->Items(), name);
}

// ---- Manager, part and preview

TklDesignManager* TSpecialForm::GetDesignManager() const { return panel_ ? panel_->GetDesignManager() : nullptr; }

void TSpecialForm::SetDesignManager(std::unique_ptr<TklDesignManager> manager) {
  // The outgoing manager is disconnected first so that it no longer calls back into the form while
  // it is being replaced. The new one is fetched from the panel afterwards because the move has
  // emptied `manager`.
  if (TklDesignManager* old = GetDesignManager()) old->ClearDesignChangedHandler();
  panel_->SetDesignManager(std::move(manager));
  if (TklDesignManager* made = GetDesignManager())
    made->SetDesignChangedHandler(TklHandler(this, TKL_OPERATION(TSpecialForm, OnDesignChanged)));
}

void TSpecialForm::SetSpecialPart(std::unique_ptr<SpecialPartyp> part) {
  // After FreePreviewDesign there is nothing to hold the part, so it is destroyed with the
  // argument.
  if (!preview_) return;
  preview_->DeleteAll();
  // Read before the move below empties `part`. This also replaces the pointer to the earlier part,
  // which went with the preview's contents. A null part leaves the preview empty.
  part_ = part.get();
  if (part_) {
    preview_->AddPartAndSignal(std::move(part));
    part_->Regenerate();
  }
  // The view shows the parts the manager knows.
  if (TklDesignManager* manager = GetDesignManager()) manager->RefreshParts();
  ShowRegenerated();
}

Assemblytyp* TSpecialForm::GetGeneratedDesign() const { return part_ ? part_->GetGenerated() : nullptr; }

// The view lets go of the design before its parts are deleted. Afterwards part_ is null, so
// GetGeneratedDesign gives null, ApplyToDesign gives false and SetSpecialPart does nothing.
void TSpecialForm::FreePreviewDesign() {
  if (panel_) panel_->SetDesign(nullptr);
  part_ = nullptr;
  if (preview_) preview_->DeleteAll();
  preview_.reset();
}

// Also false when there is no part.
bool TSpecialForm::ApplyToDesign() { return part_ && part_->PassDefinition(); }

// The zoom stands between the two manager calls: after Regenerate, so that it measures the new
// geometry, and before the refresh, so that the display is refreshed at the final zoom.
void TSpecialForm::ShowRegenerated() {
  TklDesignManager* manager = GetDesignManager();
  if (!manager) return;
  manager->Regenerate();
  panel_->ZoomExtents(kSpecialZoomFlags);
  manager->RefreshDisplay();
}

void TSpecialForm::OnDesignChanged(TklEventObject*, TklSIGArgs*) { ShowRegenerated(); }

// Without a part the view is still regenerated and zoomed; OutlineAll behaves the same way.
void TSpecialForm::WeldAll() {
  if (part_) part_->ShowGeneratedRequested();
  ShowRegenerated();
}

void TSpecialForm::OutlineAll() {
  if (part_) part_->ShowGeneratedSelected();
  ShowRegenerated();
}

// ---- Running

namespace {

// Runs the wizard on the part; after OK, `done` is called with the form
// before it goes (however the run ends, it goes). The wizard's answer.
int RunSpecialWizard(const std::string& caption, std::unique_ptr<SpecialPartyp> part, const std::string& helpKeyword,
                     const std::function<void(TSpecialForm&)>& done) {
  auto* form = TklMessengerForm::Create<TSpecialForm>(nullptr);
  // Declared right after the form is created, so its destructor releases the form on each way out
  // from here on, an exception included. The form has no owner to do so.
  struct Release {
    TSpecialForm* Form;
    ~Release() { TklMessengerForm::ReleaseForm(Form); }
  } release{form};
  form->SetCaption(caption);
  form->SetHelpKeywordCurrent(helpKeyword);
  form->SetSpecialPart(std::move(part));
  const int result = form->ExecuteWizard();
  // Runs while the form and its preview still exist; whatever is needed later has to be taken out
  // here.
  if (result == 1) done(*form);
  return result;
}

}  // namespace

// The returned value tells how the wizard was closed, not whether the part could build itself.
int TSpecialForm::EditAndApply(const std::string& caption, std::unique_ptr<SpecialPartyp> part,
                               const std::string& helpKeyword) {
  return RunSpecialWizard(caption, std::move(part), helpKeyword, [](TSpecialForm& form) { form.ApplyToDesign(); });
}

std::unique_ptr<SpecialPartyp> TSpecialForm::Edit(const std::string& caption, std::unique_ptr<SpecialPartyp> part,
                                                  const std::string& helpKeyword) {
  std::unique_ptr<SpecialPartyp> edited;
  // The part goes with the form's preview: the caller gets a copy.
  RunSpecialWizard(caption, std::move(part), helpKeyword, [&edited](TSpecialForm& form) {
    if (SpecialPartyp* shown = form.GetSpecialPart()) {
      std::unique_ptr<Partyp> copy = shown->Clone();
      // Clone returns the base type, so ownership passes over only once the cast has succeeded. If
      // it fails, `copy` still holds the clone and frees it, and `edited` stays empty.
      if (auto* special = dynamic_cast<SpecialPartyp*>(copy.get())) {
        copy.release();
        edited.reset(special);
      }
    }
  });
  return edited;
}

// The answer comes from result_, not from ShowModal. In a new form it is 0 until OKClick sets it
// to 1, so leaving through the Close menu item counts as Cancel.
int TSpecialForm::ExecuteWizard() {
  ShowModal();
  return result_;
}

// RunSpecialWizard sets the part before the form is shown, when the view may not have its final
// size yet, so the zoom is done again here.
void TSpecialForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklDesignManager* manager = GetDesignManager()) manager->Regenerate();
  panel_->ZoomExtents(kSpecialZoomFlags);
}

void TSpecialForm::OKClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = 1;
  SetModalResult(ModalResultOk);
  // The modal result ends only a modal run; a form shown modeless has to be closed explicitly.
  if (!IsModal()) Close();
}

void TSpecialForm::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = 0;
  SetModalResult(ModalResultCancel);
  if (!IsModal()) Close();
}

// One handler serves each item that has an action. It goes by the sender's name, not its caption,
// so a translated caption still finds its line.
void TSpecialForm::MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  const std::string name = sender ? sender->Name() : std::string();
  for (const SpecialMenuLine& line : kSpecialMenu) {
    if (line.Run && name == line.Name) {
      line.Run(*this);
      return;
    }
  }
}

void TSpecialForm::ToolButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  const std::string name = sender ? sender->Name() : std::string();
  for (const SpecialViewButton& button : kViewButtons) {
    if (name == button.Name) {
      // Clicking the menu item keeps button and menu in step: ISOToolButton leads to ISOView1,
      // whose click reaches MenuClick and from there ShowView.
      if (TklPlatformMenuItem* item = MenuItem(button.MenuItem)) item->Click();
    }
  }
}

#undef KEL_SPECIAL_FORM_EVENT
