/*
 * Wires one name edit, two bars of combos, a menu, a set of match buttons and a dimension editor
 * to the four pages of a dialog, and hands the same part to each page's panel. SetPart gives the
 * part out and listens for its change signal. Menu commands work on the part directly and then
 * raise that signal, so listeners follow without being called one by one. PageChanged moves what
 * the pages share: the single editor, the visible bar and the view matrix carried from one page to
 * the next. The caller sets the design, part and view, then runs Execute, whose result says only
 * whether OK was chosen.
 */
#include "duct/KelPartEditForm.h"

#include "duct/KelPartSectionCADPanel.h"
#include "duct/KelVectorInputForm.h"
#include "engine/KestCriterion.h"
#include "foundation/KelText.h"
#include "model/KestLink.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelAxialPart.h"
#include "shapes/KelNodePart.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelFormPanel.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelPartCADPanel.h"
#include "views/KelPartsNodeCreatePanel.h"
#include "views/KelPartsNodeSnapPanel.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

// Each row is a key and its English text. StartModule makes text objects from the rows and TextOf
// falls back on them. The count in the type must equal the number of rows: spare entries would
// hold null pointers, which TextOf would compare with a string.
constexpr std::array<std::pair<const char*, const char*>, 6> kPartEditTexts{{
    {"LENGTH_OF_OBJECT_STR", "Length of Object"},
    {"LENGTH_STR", "Length"},
    {"INVALID_OBJECT_LENGTH_STR", "Invalid object length."},
    {"DIRECTION_OF_OBJECT_STR", "Direction of Object"},
    {"DIRECTION_STR", "Direction"},
    {"INVALID_OBJECT_DIRECTION_STR", "Invalid object direction."},
}};

// Held inside a function so that the map is built on first use, whatever the order in which other
// static objects start. It stores plain pointers and frees none of the texts.
std::map<std::string, TklText*>& PartEditTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

// Uses "this", so it works only inside the form's own methods and lambdas that capture "this". It
// is undefined again at the end of the code.
#define KEL_PART_EDIT_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TPartEditForm, Name))

// The top of 4 and height of 21 are fixed here, so the controls of a bar line up and callers
// choose only the left edge and width.
template <class Control>
Control* EditControl(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name, int left, int width) {
  auto* control = new Control(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, 4, width, 21);
  return control;
}

// A bar of captioned controls laid out left to right: each label as wide as
// its caption at the shown font, its control just after it, so no caption
// runs under the next control.
class EditBar {
 public:
  EditBar(TklPlatformComponent* owner, TklPlatformControl* parent) : owner_(owner), parent_(parent) {}

  template <class Control>
  Control* Add(const char* labelName, const char* caption, const char* name, int width) {
    auto* label = new TklPlatformLabel(owner_);
    label->SetName(labelName);
    label->SetParent(parent_);
    label->SetCaption(caption);
    label->SetBounds(left_, 8, label->Width(), 13);
    // With a label 40 wide and a control 100 wide, the label starts at 8, the control at 8 + 40 +
    // 4 = 52, and the next label at 52 + 100 + 12 = 164. The label's width is read after
    // SetCaption because it depends on the caption.
    left_ += label->Width() + kLabelGap;
    auto* control = EditControl<Control>(owner_, parent_, name, left_, width);
    left_ += width + kControlGap;
    return control;
  }

 private:
  static constexpr int kLabelGap = 4;
  static constexpr int kControlGap = 12;
  TklPlatformComponent* owner_;
  TklPlatformControl* parent_;
  int left_ = 8;
};

// Accepted when its length is above 0 and not 0 within 1e-9.
bool UsableLength(double length) { return std::isfinite(length) && length > 1e-9; }

void ShowRefusal(const std::string& text) { ShowMessageDialog(text, TklMessageType::Error, MessageButtonOK); }

// Searches depth first, testing an item before its children, and returns the first match. The
// caption must match to the letter, "&" included, and null means no such item.
TklPlatformMenuItem* FindItem(TklPlatformMenuItem* root, const std::string& caption) {
  if (!root) return nullptr;
  for (int i = 0; i < root->Count(); ++i) {
    TklPlatformMenuItem* item = root->Item(i);
    if (item->Caption() == caption) return item;
    if (TklPlatformMenuItem* inner = FindItem(item, caption)) return inner;
  }
  return nullptr;
}

}  // namespace

// Three sources are tried in order: the text object made by StartModule, the English row, and last
// the key itself. An unknown key therefore shows as its own name instead of an empty string.
std::string TPartEditForm::TextOf(const std::string& key) {
  const auto found = PartEditTexts().find(key);
  if (found != PartEditTexts().end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kPartEditTexts) {
    if (key == k) return text;
  }
  return key;
}

// May run more than once: the texts are made anew, while a form class the manager already knows is
// not registered again. Without a manager only the texts are made.
void TPartEditForm::StartModule() {
  for (const auto& [key, text] : kPartEditTexts) PartEditTexts()[key] = CurrentTextClass::CreateText(key, text);
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    if (!manager->FindDialogForClass(typeid(TPartEditForm))) manager->RegisterFormClass<TPartEditForm>();
    if (!manager->FindDialogForClass(typeid(TVectorInputDlg))) manager->RegisterFormClass<TVectorInputDlg>();
  }
}

// From here on TextOf answers with the English rows again.
void TPartEditForm::StopModule() { PartEditTexts().clear(); }

TPartEditForm::TPartEditForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner), axial_(std::make_unique<AxialPartyp>()), nodeDesign_(std::make_unique<NodeAssemblytyp>()) {
  auto nodePart = std::make_unique<NodePartyp>();
  // The pointer is taken before the move, after which the local one is empty and the node design
  // owns the part. It stays valid as long as that design keeps the part.
  nodePart_ = nodePart.get();
  nodeDesign_->AddPart(std::move(nodePart));
  // The base class must be named here. This form's own SetName renames the edited part, and with
  // no part yet it would do nothing, leaving the form without its name.
  TklMessengerForm::SetName("PartEditForm");
  SetCaption("Part Designer");
  SetHelpKeywordCurrent("DialogEditPartDialogBox");
  SetClientSize(649, 448);
  sectionsPanel_ = new TklSectionsPanel(this);
  sectionsPanel_->SetName("SectionsPanel");
  sectionsPanel_->SetParent(this);
  sectionsPanel_->SetBounds(0, 0, 649, 57);
  sectionsPanel_->SetAlign(TklAlign::Top);
  sectionsPanel_->SetOrientation(0);

  SectionAlternativePanel = AddFormPanel(this, this, "SectionAlternativePanel", TklAlign::Top, 32);
  EditBar sectionBar(this, SectionAlternativePanel);
  SectionComboBox = sectionBar.Add<TklPlatformComboBox>("EditLabel", "Section:", "SectionComboBox", 100);
  NameEdit = sectionBar.Add<TklPlatformEdit>("NameLabel", "Part Name:", "NameEdit", 150);
  NameEdit->SetEvent("OnExit", KEL_PART_EDIT_EVENT(NameAccepted));

  NodeAlternativePanel = AddFormPanel(this, this, "NodeAlternativePanel", TklAlign::Top, 32);
  EditBar nodeBar(this, NodeAlternativePanel);
  SelectedNodeComboBox = nodeBar.Add<TklPlatformComboBox>("NodeLabel", "Node: ", "SelectedNodeComboBox", 100);
  DistanceEdit = nodeBar.Add<TklFloatPropertyEdit>("DistanceLabel", "Distance:", "DistanceEdit", 80);
  DistanceEdit->SetReadOnly(true);
  DirectionComboBox = nodeBar.Add<TklPlatformComboBox>("DirectionLabel", "Direction:", "DirectionComboBox", 80);
  // The section and node bars take turns, and the dialog opens on the Part page, so the node bar
  // starts hidden. PageChanged swaps them later.
  NodeAlternativePanel->SetVisible(false);

  auto* buttons = AddFormPanel(this, this, "ButtonsPanel", TklAlign::Bottom, 41);
  OKButton = EditControl<TklPlatformButton>(this, buttons, "OKButton", 484, 75);
  OKButton->SetCaption("OK");
  // Return accepts the edit, as in every dialog of the program.
  OKButton->SetDefault(true);
  OKButton->SetOnClick(KEL_PART_EDIT_EVENT(OKClick));
  CancelButton = EditControl<TklPlatformButton>(this, buttons, "CancelButton", 566, 75);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(KEL_PART_EDIT_EVENT(CancelClick));
  const auto radio = [this, buttons](const char* name, const char* caption, int left) {
    auto* made = EditControl<TklPlatformRadioButton>(this, buttons, name, left, 100);
    made->SetCaption(caption);
    return made;
  };
  MatchPartRadioButton = radio("MatchPartRadioButton", "Match Part", 8);
  MatchFromRadioButton = radio("MatchFromRadioButton", "Match From", 112);
  NoMatchRadioButton = radio("NoMatchRadioButton", "No Match", 216);
  ReMatchRadioButton = radio("ReMatchRadioButton", "Re-Match", 320);
  MatchPartRadioButton->SetChecked(true);

  auto* dimensions = AddFormPanel(this, this, "DimensionPanel", TklAlign::Left, 176);
  editor_ = new TklDimensionEditor(this);
  editor_->SetParent(dimensions);
  editor_->SetAlign(TklAlign::Client);

  DesignPageControl = new TklPlatformPageControl(this);
  DesignPageControl->SetName("DesignPageControl");
  DesignPageControl->SetParent(this);
  DesignPageControl->SetAlign(TklAlign::Client);
  const auto page = [this](const char* name, const char* caption) {
    auto* sheet = new TklPlatformTabSheet(this);
    sheet->SetName(name);
    sheet->SetPageControl(DesignPageControl);
    sheet->SetCaption(caption);
    return sheet;
  };
  // These four pages must be made in the order of the Page enum, because PageControlChange passes
  // the control's page index straight to PageChanged. Part has to be 0, Section 1, Nodes 2 and
  // General 3.
  TklPlatformTabSheet* partPage = page("PartTabSheet", "Part");
  TklPlatformTabSheet* sectionPage = page("SectionTabSheet", "Section");
  TklPlatformTabSheet* nodesPage = page("NodesTabSheet", "Nodes");
  TklPlatformTabSheet* generalPage = page("GeneralTabSheet", "General");
  DesignPageControl->SetEvent("OnChange", KEL_PART_EDIT_EVENT(PageControlChange));

  partSectionPanel_ = new TklPartSectionCADPanel(this);
  partSectionPanel_->SetParent(partPage);
  partSectionPanel_->SetAlign(TklAlign::Client);
  sectionPanel_ = new TklSectionCADPanel(this);
  sectionPanel_->SetParent(sectionPage);
  sectionPanel_->SetAlign(TklAlign::Client);
  nodePanel_ = new TklPartsNodeCreatePanel(this);
  nodePanel_->SetParent(nodesPage);
  nodePanel_->SetAlign(TklAlign::Client);
  // The three controls sit on the form's node bar, outside the panel's own page, so the panel has
  // to be told of them.
  nodePanel_->SetNodeCombo(SelectedNodeComboBox);
  nodePanel_->SetDistanceEdit(DistanceEdit);
  nodePanel_->SetDirectionCombo(DirectionComboBox);
  partCADPanel_ = new TklPartCADPanel(this);
  partCADPanel_->SetParent(generalPage);
  partCADPanel_->SetAlign(TklAlign::Client);
  // The pages are laid out only when the dialog shows, after the part was
  // given: their views fit it again at each size they take.
  nodePanel_->GetSnapPanel()->GetISOPanel()->SetZoomExtentsOnResize(true);
  partCADPanel_->GetISOPanel()->SetZoomExtentsOnResize(true);

  partSectionPanel_->SetSectionCADPanel(sectionPanel_);
  partSectionPanel_->SetSectionComboBox(SectionComboBox);
  partSectionPanel_->SetSectionsPanel(sectionsPanel_);
  BuildMenus();
  DesignPageControl->SetActivePageIndex(kPartPage);
  // Attached by hand, which leaves the editor as PageChanged would for the Part page. It matches
  // the starting value of page_.
  partSectionPanel_->SetDimensionEditor(editor_);
  SetOnShow(KEL_PART_EDIT_EVENT(FormShow));
  SetEvent("OnClose", KEL_PART_EDIT_EVENT(FormClose));
}

TPartEditForm::~TPartEditForm() {
  // This reaches into the part, so the part must still exist or have been let go with
  // SetPart(nullptr) beforehand.
  Watch(part_, false);
  // The panels are freed after this, in no set order.
  partSectionPanel_->SetSectionsPanel(nullptr);
  // Clearing the link disconnects the change handler while the section panel still exists. Left to
  // the part section panel's own destructor, the same step could reach a section panel already
  // freed.
  partSectionPanel_->SetSectionCADPanel(nullptr);
}

void TPartEditForm::BuildMenus() {
  SectionMainMenu = new TklPlatformMainMenu(this);
  SectionMainMenu->SetName("SectionMainMenu");
  // Each item is named from its menu and caption, so a language file keys
  // each caption apart ("EditFlipEndsItem", "NodesCreateNodeItem").
  int separators = 0;
  // A name is prefix, letters and digits of the caption, then "Item". Under "FileItem" the caption
  // "Zoom Extents" gives "FileZoomExtentsItem". A separator has no such characters, so it takes a
  // running number: the Edit menu holds "EditSeparator1Item" and "EditSeparator2Item", which keeps
  // the names apart.
  const auto item = [this, &separators](TklPlatformMenuItem* parent, const char* caption, bool handled,
                                        const std::string& menu = std::string()) {
    auto* made = new TklPlatformMenuItem(this);
    std::string word;
    for (const char c : std::string(caption))
      if (std::isalnum(static_cast<unsigned char>(c))) word += c;
    if (word.empty()) word = "Separator" + std::to_string(++separators);
    std::string prefix = menu;
    // Drops the four letters of "Item" from the parent's name, so "EditItem" gives the prefix
    // "Edit". A parent name of four characters or fewer gives none.
    if (prefix.empty() && parent->Name().size() > 4) prefix = parent->Name().substr(0, parent->Name().size() - 4);
    made->SetName(prefix + word + "Item");
    made->SetCaption(caption);
    if (handled) made->SetEvent("OnClick", KEL_PART_EDIT_EVENT(MenuClick));
    parent->Add(made);
    return made;
  };
  TklPlatformMenuItem* root = SectionMainMenu->Items();
  TklPlatformMenuItem* file = item(root, "File", false);
  // No handlers: the page views zoom themselves.
  item(file, "Zoom Extents", false);
  item(file, "Zoom Default", false);
  TklPlatformMenuItem* edit = item(root, "Edit", false);
  for (const char* caption : {"&X-Axis", "&Y-Axis", "&Z-Axis", "Custom &Axis", "&Flip Ends", "-", "Edit &Length", "-",
                              "Create &Node", "&Delete Node"}) {
    // A separator gets no click handler. For the others, the caption is also what MenuClick
    // compares, so a caption changed here must be changed there and in the menu lookups.
    item(edit, caption, std::string(caption) != "-");
  }
  TklPlatformMenuItem* view = item(root, "View", false);
  for (const char* caption : {"&ISO View", "&XY View", "X&Z View", "&YZ View", "&Original"}) item(view, caption, true);
  TklPlatformMenuItem* help = item(root, "Help", false);
  item(help, "Help", false);
  SetMenu(SectionMainMenu);
  NodesPageMenu = new TklPlatformPopupMenu(this);
  NodesPageMenu->SetName("NodesPageMenu");
  // The popup's items hang directly from its root, so the prefix is given outright. "&Create Node"
  // differs from the main menu's "Create &Node" and MenuClick accepts both, while "&Delete Node"
  // is spelt alike in the two menus.
  item(NodesPageMenu->Items(), "&Create Node", true, "Nodes");
  item(NodesPageMenu->Items(), "&Delete Node", true, "Nodes");
}

// The main menu is searched first, so a caption found in both menus gives the main menu's item.
// Use FindItem on the popup's root to reach the other one.
TklPlatformMenuItem* TPartEditForm::MenuItem(const std::string& caption) const {
  if (TklPlatformMenuItem* found = FindItem(SectionMainMenu->Items(), caption)) return found;
  return FindItem(NodesPageMenu->Items(), caption);
}

// ---- Design, part and match kind

void TPartEditForm::SetDesign(Assemblytyp* design) {
  design_ = design;
  nodeDesign_->SetDrawDesign(design);
  partSectionPanel_->SetDesign(design);
  nodePanel_->SetDesign(design);
}

void TPartEditForm::Watch(CritereonTyp* part, bool connect) {
  if (!part) return;
  // The key and handler are built the same way for both directions, so that disconnecting names
  // exactly what was connected.
  const TklSignalKey key(part, TKL_OPERATION(TklEventObject, SignalChanged));
  const TklHandler handler(this, TKL_OPERATION(TPartEditForm, OnPartChanged));
  if (connect) {
    part->ConnectHandler(this, key, handler);
  } else {
    part->DisconnectHandler(this, key, handler);
  }
}

void TPartEditForm::SetPart(CritereonTyp* part) {
  // The old part is unhooked before part_ is overwritten. In the other order its handler would
  // stay connected and nothing here would remember it. Giving the same part again leaves a single
  // connection.
  Watch(part_, false);
  part_ = part;
  Watch(part_, true);
  partSectionPanel_->SetPart(part);
  nodePanel_->SetPart(part);
  nodePart_->SetPart(part);
  axial_->SetPart(part);
  partCADPanel_->SetSource(axial_.get());
  UpdateEditMenu();
  ShowName();
}

int TPartEditForm::GetMatchKind() const {
  if (MatchPartRadioButton->Checked()) return kMatchPart;
  if (MatchFromRadioButton->Checked()) return kMatchFrom;
  if (ReMatchRadioButton->Checked()) return kReMatch;
  return kNoMatch;
}

void TPartEditForm::SetMatchKind(int kind) {
  // A value outside the enum falls to No Match, just as 0 does.
  TklPlatformRadioButton* button = kind == kMatchPart   ? MatchPartRadioButton
                                   : kind == kMatchFrom ? MatchFromRadioButton
                                   : kind == kReMatch   ? ReMatchRadioButton
                                                        : NoMatchRadioButton;
  button->SetChecked(true);
}

bool TPartEditForm::IsCancelEnabled() const { return CancelButton->Enabled(); }
void TPartEditForm::SetCancelEnabled(bool enabled) { CancelButton->SetEnabled(enabled); }

void TPartEditForm::SetMatchEnabled(bool enabled) {
  matchEnabled_ = enabled;
  for (TklPlatformRadioButton* button :
       {MatchPartRadioButton, MatchFromRadioButton, NoMatchRadioButton, ReMatchRadioButton}) {
    button->SetEnabled(enabled);
  }
}

// ---- Views

TqmMatrixRec TPartEditForm::GetViewMatrix() const {
  // Read from the Part page's view whichever page is shown. A view turned on the Nodes or General
  // page reaches it only when ShowView next runs for the Part page.
  TqmMatrixRec matrix = IdentityMatrix;
  partSectionPanel_->GetViewTransform(matrix);
  return matrix;
}

void TPartEditForm::ApplyViewMatrix(const TqmMatrixRec& matrix) {
  partSectionPanel_->SetViewTransform(matrix);
  nodePanel_->GetSnapPanel()->GetISOPanel()->SetViewTransform(matrix);
  partCADPanel_->GetISOPanel()->SetViewTransform(matrix);
  RefreshPanels();
}

void TPartEditForm::SetOriginalView(const TqmMatrixRec& matrix) {
  // Two copies with different lives: startView_ keeps the given view for "&Original", while
  // rememberedView_ is overwritten each time a page with a 3D view is left.
  startView_ = matrix;
  rememberedView_ = matrix;
  ApplyViewMatrix(matrix);
}

void TPartEditForm::RefreshPanels() {
  partSectionPanel_->Redraw();
  nodePanel_->GetSnapPanel()->GetISOPanel()->Redraw();
  partCADPanel_->GetISOPanel()->Redraw();
}

// The Section page matches no line here, so rememberedView_ passes through it unchanged. Going
// from Part to Section to Nodes shows the Nodes page with the view last seen on Part.
void TPartEditForm::RememberViewOf(int page) {
  if (page == kPartPage) partSectionPanel_->GetViewTransform(rememberedView_);
  if (page == kNodesPage) nodePanel_->GetSnapPanel()->GetISOPanel()->GetViewTransform(rememberedView_);
  if (page == kGeneralPage) partCADPanel_->GetISOPanel()->GetViewTransform(rememberedView_);
}

void TPartEditForm::ShowView(int page) {
  if (page == kPartPage) partSectionPanel_->SetViewTransform(rememberedView_);
  if (page == kNodesPage) nodePanel_->GetSnapPanel()->GetISOPanel()->SetViewTransform(rememberedView_);
  if (page == kGeneralPage) partCADPanel_->GetISOPanel()->SetViewTransform(rememberedView_);
}

void TPartEditForm::PageChanged(int page) {
  // Must come before page_ changes, since it reads the view of the page being left. Called for the
  // page already shown, it reads that view and ShowView puts the same one back.
  RememberViewOf(page_);
  page_ = page;
  // The editor is taken from all three panels before one gets it, so no two panels drive it at
  // once, whichever page was left.
  partSectionPanel_->SetDimensionEditor(nullptr);
  sectionPanel_->SetDimensionEditor(nullptr);
  partCADPanel_->GetISOPanel()->SetDimensionEditor(nullptr);
  // Detached, the editor would still list the dimensions of the page left:
  // the Nodes page gives it none.
  editor_->SetDimensionSource(nullptr);
  if (page == kPartPage) partSectionPanel_->SetDimensionEditor(editor_);
  if (page == kSectionPage) sectionPanel_->SetDimensionEditor(editor_);
  if (page == kGeneralPage) partCADPanel_->GetISOPanel()->SetDimensionEditor(editor_);
  // The General page is left out, so it keeps the bar that was showing: the node bar when reached
  // from Nodes, the section bar when reached from Part or Section.
  if (page == kPartPage || page == kSectionPage || page == kNodesPage) {
    SectionAlternativePanel->SetVisible(page != kNodesPage);
    NodeAlternativePanel->SetVisible(page == kNodesPage);
  }
  ShowView(page);
  RefreshPanels();
}

void TPartEditForm::ShowPartPage() {
  DesignPageControl->SetActivePageIndex(kPartPage);
  // Called directly, so that the editor, bar and view follow even if setting the index raises no
  // OnChange.
  PageChanged(kPartPage);
}

void TPartEditForm::PageControlChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  PageChanged(DesignPageControl->ActivePageIndex());
}

// ---- Name and menus

void TPartEditForm::ShowName() { NameEdit->SetTextQuietly(part_ ? part_->GetName() : std::string()); }

// Hides the base class's SetName: this one names the part, not the form. The edit is then filled
// from the part again, so it shows the name the part holds. Without a part the call is ignored.
void TPartEditForm::SetName(const std::string& name) {
  if (!part_) return;
  part_->SetName(name);
  ShowName();
}

void TPartEditForm::NameAccepted(TklPlatformComponent*, TklPlatformEventArgs&) { SetName(NameEdit->Text()); }

void TPartEditForm::UpdateEditMenu() {
  // Kept in a field so that EditMenuEnabled gives the same answer the items show. Without a part
  // it is false.
  editMenu_ = part_ && part_->HasAtMostOneLinkedNode();
  for (const char* caption : {"&X-Axis", "&Y-Axis", "&Z-Axis", "&Flip Ends", "Edit &Length"}) {
    // The result of MenuItem is used without a test, so each caption listed here must exist in
    // BuildMenus, "&" included.
    MenuItem(caption)->SetEnabled(editMenu_);
  }
  MenuItem("Custom &Axis")->SetEnabled(true);
}

void TPartEditForm::UpdateNodeMenu() {
  LinkNodetyp* node = nodePanel_->GetDatumNode();
  // Deleting needs a part, a node chosen on the Nodes page and the part's consent to lose that
  // node.
  const bool removable = part_ && node && part_->CanRemoveNode(*node);
  // Each menu is searched on its own because both carry "&Delete Node", and MenuItem would find
  // only the first.
  for (TklPlatformMenuItem* root : {SectionMainMenu->Items(), NodesPageMenu->Items()}) {
    if (TklPlatformMenuItem* item = FindItem(root, "&Delete Node")) item->SetEnabled(removable);
  }
}

void TPartEditForm::OnPartChanged(TklEventObject*, TklSIGArgs*) { UpdateNodeMenu(); }

void TPartEditForm::AimAlong(const TqmVectorRec& direction) {
  if (!part_) return;
  part_->SetDirection(direction);
  // The signal also comes back to this form through Watch, where OnPartChanged brings the Delete
  // Node items up to date.
  part_->SignalChanged();
}

void TPartEditForm::FlipEnds() {
  if (!part_) return;
  const TqmVectorRec d = part_->GetDirection();
  // A direction of (3, 0, 4) becomes (-3, 0, -4): the length stays 5 and only the sense turns. The
  // fourth component stays 0.
  AimAlong(TqmVectorRec{-d.X, -d.Y, -d.Z, 0});
}

void TPartEditForm::EditCustomAxis() {
  if (!part_) return;
  auto* dialog = TklMessengerForm::Create<TVectorInputDlg>(nullptr);
  // Releases the dialog on every way out: cancelled, refused, accepted or left by an exception.
  // The dialog is created with no owner, so this function has to see to it.
  struct Release {
    TVectorInputDlg* Dialog;
    ~Release() { TklMessengerForm::ReleaseForm(Dialog); }
  } release{dialog};
  dialog->SetCaption(TextOf("DIRECTION_OF_OBJECT_STR"));
  dialog->SetPrompt(TextOf("DIRECTION_STR"));
  dialog->SetVector(part_->GetDirection());
  if (!dialog->Execute()) return;
  const TqmVectorRec v = dialog->GetVector();
  // Only a vector with a length can give a direction: (3, 4, 0) has length 5 and passes, (0, 0, 0)
  // is refused. On refusal the part is left as it was, and the input dialog is not shown again.
  if (!UsableLength(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z))) {
    ShowRefusal(TextOf("INVALID_OBJECT_DIRECTION_STR"));
    return;
  }
  AimAlong(v);
}

void TPartEditForm::EditLength() {
  if (!part_) return;
  auto* dialog = TklMessengerForm::Create<TNumericInputDlg>(nullptr);
  struct Release {
    TNumericInputDlg* Dialog;
    ~Release() { TklMessengerForm::ReleaseForm(Dialog); }
  } release{dialog};
  const TqmVectorRec d = part_->GetDirection();
  dialog->SetCaption(TextOf("LENGTH_OF_OBJECT_STR"));
  dialog->SetPrompt(TextOf("LENGTH_STR"));
  // The part's present length is the length of its direction vector, so (3, 0, 4) offers 5 as the
  // starting value.
  dialog->SetValue(std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z));
  if (!dialog->Execute()) return;
  const double length = dialog->GetValue();
  if (!UsableLength(length)) {
    ShowRefusal(TextOf("INVALID_OBJECT_LENGTH_STR"));
    return;
  }
  // The node chosen on the Nodes page stays where it is.
  int fixed = 0;
  if (LinkNodetyp* node = nodePanel_->GetDatumNode()) {
    for (int i = 1; i <= part_->NodeCount(); ++i)
      if (part_->GetNode(i) == node) fixed = i;
  }
  part_->SetLength(length, fixed);
  part_->SignalChanged();
}

void TPartEditForm::MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  // One handler serves both menus and tells the commands apart by the sender's caption. A sender
  // that is not a menu item is ignored.
  auto* item = dynamic_cast<TklPlatformMenuItem*>(sender);
  if (!item) return;
  const std::string caption = item->Caption();
  if (caption == "&X-Axis") AimAlong(TqmVectorRec{1, 0, 0, 0});
  if (caption == "&Y-Axis") AimAlong(TqmVectorRec{0, 1, 0, 0});
  if (caption == "&Z-Axis") AimAlong(TqmVectorRec{0, 0, 1, 0});
  if (caption == "&Flip Ends") FlipEnds();
  if (caption == "Custom &Axis") EditCustomAxis();
  if (caption == "Edit &Length") EditLength();
  if (caption == "Create &Node" || caption == "&Create Node") nodePanel_->CreateNode(sender, args);
  if (caption == "&Delete Node") nodePanel_->DeleteNode(sender, args);
  // The same standard view on the three views.
  if (caption == "&ISO View") {
    partSectionPanel_->ShowISOView();
    nodePanel_->ShowISOView();
    partCADPanel_->ShowISOView();
  }
  if (caption == "&XY View") {
    partSectionPanel_->ShowXYView();
    nodePanel_->ShowXYView();
    partCADPanel_->ShowXYView();
  }
  if (caption == "X&Z View") {
    partSectionPanel_->ShowXZView();
    nodePanel_->ShowXZView();
    partCADPanel_->ShowXZView();
  }
  if (caption == "&YZ View") {
    partSectionPanel_->ShowYZView();
    nodePanel_->ShowYZView();
    partCADPanel_->ShowYZView();
  }
  // Puts back the view given to SetOriginalView, or the identity if none was given.
  if (caption == "&Original") ApplyViewMatrix(startView_);
  // Run after every command, since creating or deleting a node can change whether the chosen one
  // may be removed.
  UpdateNodeMenu();
}

// ---- Running

bool TPartEditForm::Execute() {
  // Cleared first, so that closing the window by its frame returns false and not the result of an
  // earlier run.
  ok_ = false;
  ShowModal();
  return ok_;
}

void TPartEditForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  RefreshPanels();
  UpdateNodeMenu();
}

// Runs however the dialog is closed, so the editor does not go on listing dimensions after the
// edit has ended.
void TPartEditForm::FormClose(TklPlatformComponent*, TklPlatformEventArgs&) { editor_->SetDimensionSource(nullptr); }

void TPartEditForm::CloseWith(bool ok) {
  ok_ = ok;
  // For a modal dialog the result is enough to end ShowModal. Shown any other way, nothing waits
  // for the result, so the form must be closed outright.
  SetModalResult(ok ? ModalResultOk : ModalResultCancel);
  if (!IsModal()) Close();
}

void TPartEditForm::OKClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A name typed and accepted with Return has not left its edit yet.
  if (part_ && NameEdit->Text() != part_->GetName()) SetName(NameEdit->Text());
  CloseWith(true);
}

void TPartEditForm::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A new part must be accepted.
  if (!CancelButton->Enabled()) return;
  // Nothing here undoes the edits already made to the part. The false result is what tells the
  // caller not to take them over.
  CloseWith(false);
}

#undef KEL_PART_EDIT_EVENT
