/*
 * Shows a list of designs as a grid of small CAD views and keeps the views, the scroll bar and the
 * selection in step. Scrolling or a new list sets off a reload, which reads one file after another
 * into the cells from the first index on; layout then sizes the cells and the bar. A press in a
 * view goes through the thumbnail's callback to the grid, which alone decides the selection and
 * the colours. The cells are built empty and must exist before they are filled or laid out. The
 * colour packets are shared by the thumbnails of every grid.
 */
#include "shell/KelScrolledDesignsPanel.h"

#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelDrawColorPacket.h"
#include "model/KestAssembly.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformScrollBar.h"
#include "shell/KelDesignKinds.h"
#include "views/KelISOPanelCADSystem.h"

#include <algorithm>

namespace {

// State shared by all thumbnails. The packets are owned here and handed to the CAD systems as raw
// pointers; they are null before StartModule and again after StopModule, so thumbnails belong
// between the two calls.
struct TklThumbnailModule {
  std::unique_ptr<TklDrawColorPacket> Normal;
  std::unique_ptr<TklDrawColorPacket> Selected;
  int NewViewKind = 0;
};

TklThumbnailModule& ThumbnailModule() {
  static TklThumbnailModule module;
  return module;
}

// Red is the low byte of a colour: 0x0000FF is the 255 of kSelectedColor, while the blue of
// kNormalColor, 16711680, is 0xFF0000.
constexpr TklColor kThumbnailRed = 0x0000FF;
constexpr TklColor kThumbnailWhite = 0xFFFFFF;
constexpr double kThumbnailMargin = 1.05;
// The caption's lines, and the room above and below them.
constexpr int kCaptionLines = 2;
constexpr int kCaptionPadding = 4;

}  // namespace

// Thumbnail ------------------------------------------------------------------------------------

TklScrollDesignPanel::TklScrollDesignPanel(TklScrolledDesignsPanel* grid, Assemblytyp* initialDesign)
    : TklCADMessengerPanel(grid), grid_(grid) {
  SetupPanel(initialDesign);
}

// The two packets are mirror images: red pen on white fill for the normal state, white pen on red
// fill for the selected one. The start view kind goes back to 0, ISO.
void TklScrollDesignPanel::StartModule() {
  TklThumbnailModule& module = ThumbnailModule();
  module.Normal = std::make_unique<TklDrawColorPacket>();
  module.Normal->SetPenColor(1, kThumbnailRed);
  module.Normal->SetFillColor(1, kThumbnailWhite);
  module.Selected = std::make_unique<TklDrawColorPacket>();
  module.Selected->SetPenColor(1, kThumbnailWhite);
  module.Selected->SetFillColor(1, kThumbnailRed);
  module.NewViewKind = 0;
}

void TklScrollDesignPanel::StopModule() {
  TklThumbnailModule& module = ThumbnailModule();
  module.Normal.reset();
  module.Selected.reset();
}

int TklScrollDesignPanel::NewThumbnailViewKind() { return ThumbnailModule().NewViewKind; }
void TklScrollDesignPanel::SetNewThumbnailViewKind(int kind) { ThumbnailModule().NewViewKind = kind; }

// Builds the cell from the bottom up. The view must exist before CreateManager can give it a
// manager, and the manager comes before the view kind, the zoom and the colours, which act on what
// the view holds. The state set at the end is provisional; the grid's UpdateHighlight turns a cell
// without a design grey.
void TklScrollDesignPanel::SetupPanel(Assemblytyp* initialDesign) {
  // The name under the view: without it the cells are eight pictures that
  // say which design they are only once one is chosen.
  captionLabel_ = std::make_unique<TklPlatformLabel>(nullptr);
  captionLabel_->SetParent(this);
  captionLabel_->SetAutoSize(false);
  // Two lines: a design's name is often wider than its cell.
  captionLabel_->SetWordWrap(true);
  captionLabel_->SetAlign(TklAlign::Bottom);
  // Auto size is off, so the height is worked out from the font: with a font height of 13 it is 2
  // * 13 + 4 = 30 pixels.
  captionLabel_->SetHeight(kCaptionLines * TklPlatformFontMetrics(captionLabel_->Font()).Height() + kCaptionPadding);
  iso_ = TklDesignCADPanel::Create<TklDesignISOCADPanel>(this);
  SetDesignPanel(iso_);
  // The view fits its design again once the caption has taken its room.
  iso_->SetZoomExtentsOnResize(true);
  TklISOPanelCADSystem* system = iso_->GetISOCADSystem();
  iso_->SetZoomWithMargin(true);
  iso_->SetZoomMargin(kThumbnailMargin);
  // A press selects the thumbnail; nothing in it is picked.
  system->SetSelectionEnabled(false);
  // Marking the press as handled keeps it for the thumbnail; Clicked passes it on to the grid,
  // which may still refuse the selection.
  system->SetPressHook([this](TklCADSystem*, bool& handled) {
    handled = true;
    Clicked();
  });
  system->ConnectHandler(GetMessenger(), TklSignalKey(system, TKL_OPERATION(TklCADSystem, SignalDoubleClick)),
                         TklHandler(this, TKL_OPERATION(TklScrollDesignPanel, ViewKindChangedHandler)));
  CreateManager(initialDesign);
  system->SetShowIcons(false);
  // A pixel clear of the thumbnail's frame.
  iso_->SetViewport({1, 1, 1, 1});
  SetViewKind(NewThumbnailViewKind());
  ZoomExtents();
  SetHighlightState(kNormal);
}

// An empty maker falls back to the standard part design manager. The design, null for the cells
// the grid creates, is attached before the view takes over ownership of the manager.
void TklScrollDesignPanel::CreateManager(Assemblytyp* initialDesign) {
  const TklScrolledDesignsPanel::ManagerMaker& maker = grid_->DesignManagerClass();
  std::unique_ptr<TklPartDesignManager> manager =
      maker ? maker(0) : TklPartCADComponentFrame::MakePartDesignManager(0);
  manager->AttachDesign(initialDesign);
  iso_->SetDesignManager(std::move(manager));
}

TklColor TklScrollDesignPanel::BackgroundColor() const { return iso_->GetBackgroundColor(); }
void TklScrollDesignPanel::SetBackgroundColor(TklColor color) { iso_->SetBackgroundColor(color); }
Assemblytyp* TklScrollDesignPanel::Design() const { return iso_->GetDesign(); }
void TklScrollDesignPanel::SetDesign(Assemblytyp* design) { iso_->SetDesign(design); }
std::string TklScrollDesignPanel::DesignCaption() const { return iso_->GetCaption(); }
std::string TklScrollDesignPanel::CaptionText() const { return captionLabel_->Caption(); }
void TklScrollDesignPanel::SetCaptionText(const std::string& text) { captionLabel_->SetCaption(text); }
TklDesignManager* TklScrollDesignPanel::DesignManager() const { return iso_->GetDesignManager(); }
double TklScrollDesignPanel::ZoomMargin() const { return iso_->GetZoomMargin(); }
void TklScrollDesignPanel::SetZoomMargin(double factor) { iso_->SetZoomMargin(factor); }

// Sets the colour packet and the background together. Any value other than kNormal and kSelected
// counts as empty; that branch clears the manager's roles and leaves the last packet in place, so
// only the grey background marks the change of colour.
void TklScrollDesignPanel::SetHighlightState(std::uint8_t state) {
  highlight_ = state;
  TklThumbnailModule& module = ThumbnailModule();
  TklCADSystem* system = iso_->GetCADSystem();
  switch (state) {
    case kNormal:
      system->SetColorPacket(module.Normal.get());
      SetBackgroundColor(kNormalColor);
      break;
    case kSelected:
      system->SetColorPacket(module.Selected.get());
      SetBackgroundColor(kSelectedColor);
      break;
    default:
      if (TklDesignManager* manager = DesignManager()) {
        manager->ClearAllRoles();
        manager->PushEntitiesAndRedraw();
      }
      SetBackgroundColor(kEmptyColor);
      break;
  }
  iso_->Redraw();
}

void TklScrollDesignPanel::Clicked() {
  if (click_) click_(this);
}

void TklScrollDesignPanel::ZoomExtents() { iso_->ZoomExtents(0); }

// The old design is fetched first, because after the detach the view no longer leads to it. It is
// detached before it is deleted, so that the manager never holds a freed design. The index of -1
// makes the grid's HasItem false for this cell.
void TklScrollDesignPanel::ClearDesign() {
  Assemblytyp* old = Design();
  if (TklDesignManager* manager = DesignManager()) manager->AttachDesign(nullptr);
  delete old;
  fileIndex_ = -1;
}

// Leaves the cell empty, with file index -1, when the file gives no design. On success the index
// is still -1 on return: FillFrom sets it afterwards, since the clearing here would wipe an index
// set before the call.
void TklScrollDesignPanel::ShowFile(const std::string& fileName) {
  ClearDesign();
  std::unique_ptr<Assemblytyp> design = grid_->LoadDesign(fileName);
  if (!design) return;
  TklDesignManager* manager = DesignManager();
  // The thumbnail answers for the released design from here on; the next ClearDesign deletes it.
  manager->AttachDesign(design.release());
  manager->SetName(fileName);
  ZoomExtents();
  manager->CallBeforeEdit();
}

// Does nothing without a design, so FillFrom can call it for a cell whose file could not be read.
void TklScrollDesignPanel::Regenerate() {
  if (TklDesignManager* manager = DesignManager(); manager && manager->GetDesign()) manager->Regenerate();
}

void TklScrollDesignPanel::ShowISOView() { iso_->ShowISOView(true); }
void TklScrollDesignPanel::ShowXYView() { iso_->ShowXYView(true); }
void TklScrollDesignPanel::ShowXZView() { iso_->ShowXZView(true); }
void TklScrollDesignPanel::ShowYZView() { iso_->ShowYZView(true); }

// Takes the numbers of NewThumbnailViewKind; any value outside 1 to 3 gives the ISO view.
void TklScrollDesignPanel::SetViewKind(int kind) {
  switch (kind) {
    case 1: ShowYZView(); break;
    case 2: ShowXZView(); break;
    case 3: ShowXYView(); break;
    default: ShowISOView(); break;
  }
}

// Despite its name this runs on the double click signal connected in SetupPanel, not on a change
// of view. An empty cell ignores it.
void TklScrollDesignPanel::ViewKindChangedHandler(TklEventObject*, TklSIGArgs*) {
  if (highlight_ == kEmpty) return;
  if (activation_) activation_(this);
}

// Grid -----------------------------------------------------------------------------------------

TklScrolledDesignsPanel::TklScrolledDesignsPanel(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), managerMaker_(&TklPartCADComponentFrame::MakePartDesignManager),
      designClass_(&typeid(Assemblytyp)) {
  bar_ = new TklPlatformScrollBar(this);
  bar_->SetName("ScrollBar");
  bar_->SetKind(TklScrollBarKind::Vertical);
  bar_->SetParent(this);
  bar_->SetAlign(TklAlign::Right);
  bar_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklScrolledDesignsPanel, ScrollBarChange)));
  bar_->SetEvent("OnEnter", TklPlatformEvent(this, TKL_OPERATION(TklScrolledDesignsPanel, ScrollBarEnter)));
  inner_ = new TklPlatformPanel(this);
  inner_->SetName("InnerPanel");
  inner_->SetParent(this);
  inner_->SetAlign(TklAlign::Client);
  inner_->SetBevelOuter(TklPanelBevel::None);
  inner_->SetEvent("OnResize", TklPlatformEvent(this, TKL_OPERATION(TklScrolledDesignsPanel, InnerResize)));
  // The cells must exist before Layout can place them. While this constructor runs, ItemCount is
  // the base class's 0 even for a files panel, so the 5 x 5 grid starts with a bar maximum of 24;
  // SetFileList lays out again with the real count.
  Rebuild();
  Layout();
}

TklScrolledDesignsPanel::~TklScrolledDesignsPanel() {
  // The thumbnails go with the panel; nothing may reach them meanwhile.
  selected_ = nullptr;
  selectMethod_ = nullptr;
  openMethod_ = nullptr;
  reloadMethod_ = nullptr;
}

// Looks up the reader by the grid's design class, not by the file name. A class without a kind, a
// kind without a reader and a failed read all give null, which ShowFile treats alike.
std::unique_ptr<Assemblytyp> TklScrolledDesignsPanel::LoadDesign(const std::string& fileName) const {
  const TklDesignKind* kind = TklDesignKinds::OfDesign(*designClass_);
  if (!kind || !kind->Read) return nullptr;
  // A thumbnail that cannot be read shows no design.
  TklResult<std::unique_ptr<Assemblytyp>> read = kind->Read(fileName);
  return read ? read.Take() : nullptr;
}

// The selection is a cell, not a design, so the design is asked of the cell at each call and
// follows a reload.
Assemblytyp* TklScrolledDesignsPanel::SelectedDesign() const { return selected_ ? selected_->Design() : nullptr; }

// Refusing an empty cell keeps the previous selection. The select method runs after every accepted
// call, also for the cell already selected, and gets null when the selection is cleared.
void TklScrolledDesignsPanel::Select(TklScrollDesignPanel* thumbnail) {
  if (thumbnail && !HasItem(thumbnail)) {
    TklPlatformDesktop::Beep();
    return;
  }
  TklScrollDesignPanel* previous = selected_;
  // Changed before either highlight is updated, because UpdateHighlight compares with selected_;
  // the other way round the previous cell would stay red.
  selected_ = thumbnail;
  if (previous && previous != thumbnail) UpdateHighlight(previous);
  if (selected_) UpdateHighlight(selected_);
  if (selectMethod_) selectMethod_(SelectedDesign());
}

// Counts by index, so files that could not be read are not taken off. With 30 items, first index
// 20 and 25 cells it gives 10; a first index past the end gives 0.
int TklScrolledDesignsPanel::VisibleCount() const {
  return std::clamp(ItemCount() - firstIndex_, 0, ThumbnailCount());
}

int TklScrolledDesignsPanel::SelectedIndex() const { return selected_ ? selected_->FileIndex() : -1; }

// An item already on show is selected without scrolling. Otherwise the grid is reloaded from that
// item and the front cell selected; if the item's file cannot be read, that cell holds the next
// readable one.
void TklScrolledDesignsPanel::SelectIndex(int index) {
  if (index < 0) {
    Select(nullptr);
    return;
  }
  for (TklScrollDesignPanel* thumbnail : thumbnails_)
    if (thumbnail->FileIndex() == index && HasItem(thumbnail)) {
      Select(thumbnail);
      return;
    }
  // Set before the bar moves, so that ScrollBarChange finds nothing to do and does not round to a
  // row: with 5 columns, item 7 comes to the front cell, where a scroll to 7 would start at 5.
  firstIndex_ = index;
  // The bar shows the new first item; at the first index it reloads nothing.
  bar_->SetPosition(index);
  NotifyReload();
  if (!thumbnails_.empty()) Select(thumbnails_.front());
}

int TklScrolledDesignsPanel::SelectedThumbnailIndex() const { return IndexOfThumbnail(selected_); }

// An index out of range gives null from ThumbnailAt and so clears the selection.
void TklScrolledDesignsPanel::SelectThumbnailAt(int index) { Select(ThumbnailAt(index)); }

void TklScrolledDesignsPanel::SetDesignManagerClass(ManagerMaker maker) {
  managerMaker_ = std::move(maker);
  // A throwaway manager, made only to ask for its design class. Keeping the address is sound
  // because type_info objects last until the program ends.
  std::unique_ptr<TklPartDesignManager> probe =
      managerMaker_ ? managerMaker_(0) : TklPartCADComponentFrame::MakePartDesignManager(0);
  designClass_ = &probe->DesignClass();
  selected_ = nullptr;
  // The new cells are empty and stay so until the next reload.
  Rebuild();
  Layout();
}

// Emptiness outranks selection: a selected cell that has lost its file shows grey, not red.
void TklScrolledDesignsPanel::UpdateHighlight(TklScrollDesignPanel* thumbnail) {
  if (!thumbnail) return;
  if (!HasItem(thumbnail)) thumbnail->SetHighlightState(TklScrollDesignPanel::kEmpty);
  else if (thumbnail == selected_) thumbnail->SetHighlightState(TklScrollDesignPanel::kSelected);
  else thumbnail->SetHighlightState(TklScrollDesignPanel::kNormal);
}

bool TklScrolledDesignsPanel::IsVisibleIndex(int index) const {
  for (const TklScrollDesignPanel* thumbnail : thumbnails_)
    if (thumbnail->FileIndex() == index && HasItem(thumbnail)) return true;
  return false;
}

void TklScrolledDesignsPanel::ThumbnailClicked(TklScrollDesignPanel* thumbnail) { Select(thumbnail); }

// The reload method runs after the cells are filled, so it sees the new designs.
void TklScrolledDesignsPanel::NotifyReload() {
  Reload();
  if (reloadMethod_) reloadMethod_(this);
}

TklScrollDesignPanel* TklScrolledDesignsPanel::ThumbnailAt(int index) const {
  if (index < 0 || index >= ThumbnailCount()) return nullptr;
  return thumbnails_[static_cast<std::size_t>(index)];
}

int TklScrolledDesignsPanel::IndexOfThumbnail(const TklScrollDesignPanel* thumbnail) const {
  const auto found = std::find(thumbnails_.begin(), thumbnails_.end(), thumbnail);
  return found == thumbnails_.end() ? -1 : static_cast<int>(found - thumbnails_.begin());
}

// Asks for a design as well as an index within the present list: a cell filled from a longer list
// stops counting once its index is past the end of a shorter one.
bool TklScrolledDesignsPanel::HasItem(const TklScrollDesignPanel* thumbnail) const {
  return thumbnail && thumbnail->FileIndex() >= 0 && thumbnail->FileIndex() < ItemCount() && thumbnail->Design();
}

void TklScrolledDesignsPanel::Reload() {}

// Walks cells and items side by side, trying each item at most once. With items 0 to 3, item 1
// unreadable and three cells, the cells get 0, 2 and 3. A cell's file index can therefore differ
// from the first index plus its position.
void TklScrolledDesignsPanel::FillFrom(const std::function<std::string(int item)>& pathOfItem) {
  int item = firstIndex_;
  for (TklScrollDesignPanel* thumbnail : thumbnails_) {
    bool placed = false;
    // A file that cannot be read leaves the cell to the next one.
    while (!placed && item < ItemCount()) {
      thumbnail->SetCaptionMode(3);
      thumbnail->ShowFile(pathOfItem(item));
      if (thumbnail->Design()) {
        // Must follow ShowFile, which resets the index, and precede UpdateHighlight, which would
        // otherwise take the cell for empty.
        thumbnail->SetFileIndex(item);
        placed = true;
        thumbnail->SetHint(showHints_ ? thumbnail->DesignCaption() : std::string());
        thumbnail->SetCaptionText(thumbnail->DesignCaption());
      }
      UpdateHighlight(thumbnail);
      thumbnail->Regenerate();
      thumbnail->Repaint();
      ++item;
    }
    // The items ran out before this cell found one; whatever it showed from the last fill is
    // freed.
    if (!placed) {
      thumbnail->ClearDesign();
      thumbnail->SetHint("");
      thumbnail->SetCaptionText("");
      UpdateHighlight(thumbnail);
    }
  }
}

// Placing cells and setting the bar can raise events that lead back here, such as InnerResize; the
// flag makes such a nested call return at once.
void TklScrolledDesignsPanel::Layout() {
  if (laying_) return;
  laying_ = true;
  if (gridMode_ == 1) LayoutGrid();
  else if (orientation_ == 1) LayoutVertical();
  else LayoutHorizontal();
  laying_ = false;
}

// Cells fill row by row: with 5 columns, k = 7 stands in column 2 of row 1, both counted from 0.
// The divisions drop the remainder, so a width of 103 gives cells of 20 and leaves 3 pixels free.
// Rows and columns must not be 0, which SetGrid ensures.
void TklScrolledDesignsPanel::LayoutGrid() {
  const int cellWidth = inner_->ClientWidth() / columns_;
  const int cellHeight = inner_->ClientHeight() / rows_;
  for (int k = 0; k < ThumbnailCount(); ++k) {
    TklScrollDesignPanel* thumbnail = thumbnails_[static_cast<std::size_t>(k)];
    thumbnail->SetBounds(cellWidth * (k % columns_), cellHeight * (k / columns_), cellWidth, cellHeight);
    UpdateHighlight(thumbnail);
    // Fits the design to the bounds just set, so it has to follow SetBounds.
    thumbnail->ZoomExtents();
  }
  const int cells = CellCount();
  bar_->SetMin(0);
  // For 5 x 5 cells and 30 items the maximum is 30, an arrow moves 5 and a page 20. With fewer
  // than 25 items the maximum is 24 and both steps are 25.
  if (ItemCount() < cells) {
    bar_->SetMax(cells - 1);
    bar_->SetSmallChange(cells);
    bar_->SetLargeChange(cells);
  } else {
    bar_->SetMax(ItemCount());
    // An arrow moves the grid a row; a page moves it a page less a row, so
    // the row last at the foot shows at the head.
    bar_->SetSmallChange(columns_);
    // In a grid of one row a page less a row would be 0, so the step is kept to at least one row.
    bar_->SetLargeChange(std::max(cells - columns_, columns_));
  }
}

// One column of square cells as wide as the inner panel, moved up by the scroll offset: with a
// side of 120 and an offset of 50, cell 2 starts at 190. The bar's range is left as it was.
void TklScrolledDesignsPanel::LayoutVertical() {
  const int side = inner_->ClientWidth();
  for (int k = 0; k < ThumbnailCount(); ++k)
    thumbnails_[static_cast<std::size_t>(k)]->SetBounds(0, side * k - scrollOffset_, side, side);
  bar_->SetSmallChange(10);
  bar_->SetLargeChange(inner_->ClientHeight() / 2);
}

// The same strip turned on its side: the panel's height gives the side, and the offset moves the
// cells left.
void TklScrolledDesignsPanel::LayoutHorizontal() {
  const int side = inner_->ClientHeight();
  for (int k = 0; k < ThumbnailCount(); ++k)
    thumbnails_[static_cast<std::size_t>(k)]->SetBounds(side * k - scrollOffset_, 0, side, side);
  bar_->SetSmallChange(1);
  bar_->SetLargeChange(1);
}

// Acts only when the position differs from the first index, which stops the handler from reloading
// for positions the grid sets itself.
void TklScrolledDesignsPanel::ScrollBarChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (bar_->Position() == firstIndex_) return;
  // Scrolled, the grid starts at the head of a row, so that a column holds
  // the same files however far it goes.
  const int rowStart = gridMode_ == 1 ? bar_->Position() / columns_ * columns_ : bar_->Position();
  // Moves the bar to the row start and leaves the loading to the change event of that move. With 5
  // columns a drag to 13 becomes 10; if the grid already starts at 10, the second call returns at
  // once.
  if (rowStart != bar_->Position()) {
    bar_->SetPosition(rowStart);
    return;
  }
  firstIndex_ = rowStart;
  NotifyReload();
}

void TklScrolledDesignsPanel::ScrollBarEnter(TklPlatformComponent*, TklPlatformEventArgs&) { Layout(); }

void TklScrolledDesignsPanel::InnerResize(TklPlatformComponent*, TklPlatformEventArgs&) { Layout(); }

// The grid owns the thumbnail while the inner panel displays it. The order of creation is the
// order of the cells, on which both layout and filling rely.
TklScrollDesignPanel* TklScrolledDesignsPanel::CreateThumbnail() {
  auto* thumbnail = new TklScrollDesignPanel(this, nullptr);
  thumbnail->SetParent(inner_);
  thumbnail->SetClickMethod([this](TklScrollDesignPanel* clicked) { ThumbnailClicked(clicked); });
  thumbnail->SetActivationMethod([this](TklScrollDesignPanel* activated) { ActivationHandler(activated); });
  thumbnails_.push_back(thumbnail);
  return thumbnail;
}

void TklScrolledDesignsPanel::Rebuild() {
  // Cleared before the cells are deleted, as it points to one of them. The select method is not
  // told; SetGrid does that itself beforehand.
  selected_ = nullptr;
  for (TklScrollDesignPanel* thumbnail : thumbnails_) {
    thumbnail->SetVisible(false);
    thumbnail->SetParent(nullptr);
    delete thumbnail;
  }
  thumbnails_.clear();
  for (int i = 0; i < CellCount(); ++i) CreateThumbnail();
}

void TklScrolledDesignsPanel::ZoomAllExtents() {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) thumbnail->ZoomExtents();
}

void TklScrolledDesignsPanel::SetAllZoomMargins(double factor) {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) thumbnail->SetZoomMargin(factor);
}

void TklScrolledDesignsPanel::AllISOView() { SetAllViews(0); }
void TklScrolledDesignsPanel::AllYZView() { SetAllViews(1); }
void TklScrolledDesignsPanel::AllXZView() { SetAllViews(2); }
void TklScrolledDesignsPanel::AllXYView() { SetAllViews(3); }

// Only the present cells change. The start kind, shared by all grids, goes back to 0, so cells
// built later open in the ISO view.
void TklScrolledDesignsPanel::SetAllViews(int kind) {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) thumbnail->SetViewKind(kind);
  TklScrollDesignPanel::SetNewThumbnailViewKind(0);
}

// The item is remembered by index because its cell is about to be deleted. Going from 5 x 5 to 2 x
// 3 with item 12 selected and first index 0, the six cells reach only item 5, so SelectIndex
// reloads with item 12 in front. Layout runs before that, so the bar has its new range when it is
// moved.
void TklScrolledDesignsPanel::SetGrid(int rows, int columns) {
  const int remembered = SelectedIndex();
  Select(nullptr);
  rows_ = std::max(1, rows);
  columns_ = std::max(1, columns);
  Rebuild();
  Reload();
  Layout();
  SelectIndex(remembered);
}

void TklScrolledDesignsPanel::SetAllEntityClasses(const std::vector<const std::type_info*>& classes) {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) thumbnail->SetEntityClasses(classes);
}

void TklScrolledDesignsPanel::SetAllOtherEntityClasses(const std::vector<const std::type_info*>& classes) {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) thumbnail->SetOtherEntityClasses(classes);
}

// "Selected" in the outline call concerns a design's representations, not the grid's selection, as
// OutlineAll uses it too. Each changed design is regenerated so that its view follows.
void TklScrolledDesignsPanel::ShowAll(bool welded, bool selectedOnly) {
  for (TklScrollDesignPanel* thumbnail : thumbnails_) {
    if (selectedOnly && thumbnail != selected_) continue;
    if (!HasItem(thumbnail)) continue;
    if (welded) thumbnail->Design()->ShowAllRequestedRepresentations();
    else thumbnail->Design()->ShowAllSelectedRepresentations();
    thumbnail->Regenerate();
  }
}

void TklScrolledDesignsPanel::WeldAll() { ShowAll(true, false); }
void TklScrolledDesignsPanel::OutlineAll() { ShowAll(false, false); }

void TklScrolledDesignsPanel::WeldSelected() {
  if (selected_) ShowAll(true, true);
}

void TklScrolledDesignsPanel::OutlineSelected() {
  if (selected_) ShowAll(false, true);
}

// The thumbnail passed in is ignored: the open method gets the current selection, which a press on
// a filled cell has set.
void TklScrolledDesignsPanel::ActivationHandler(TklScrollDesignPanel*) {
  if (forwardActivation_ && openMethod_) openMethod_(selected_, SelectedDesign());
}

// Files ----------------------------------------------------------------------------------------

void TklScrolledDesignFilesPanel::SetFileList(std::vector<std::string> names) {
  // The folder must be set before this call, since the reload builds its paths from it. The first
  // index is kept, so a new list is shown from there and not from its head. Layout follows to fit
  // the bar to the new count.
  files_ = std::move(names);
  NotifyReload();
  Layout();
}

// Not limited to the cells, unlike VisibleCount: 30 files from index 2 on give 28.
int TklScrolledDesignFilesPanel::FileCountFromFirst() const { return ItemCount() - FirstIndex(); }

// Empty for an index outside the list. By the rules of std::filesystem, a name that is itself an
// absolute path replaces the folder.
std::string TklScrolledDesignFilesPanel::FilePath(int index) const {
  if (index < 0 || index >= ItemCount()) return {};
  return (std::filesystem::path(folder_) / files_[static_cast<std::size_t>(index)]).string();
}

// Gives the name as it stands in the list, without the folder.
std::string TklScrolledDesignFilesPanel::SelectedFileName() const {
  const int index = SelectedIndex();
  return index < 0 || index >= ItemCount() ? std::string() : files_[static_cast<std::size_t>(index)];
}

void TklScrolledDesignFilesPanel::Reload() {
  FillFrom([this](int item) { return FilePath(item); });
}
