#pragma once
// A grid of live thumbnails over a list of design files: each thumbnail is
// a small CAD view with a design manager of the grid's design type, showing
// one design read from a file. The grid shows rows x columns of them from
// its first index on, a scroll bar moving that index; a file that cannot be
// read leaves its cell to the next file. A thumbnail shows blue, red while
// selected and grey while empty; clicking it selects it (an empty one
// beeps) and a double click asks to open it.
//
// Windowed: panels. Main thread only.

#include "platform/KelPlatformContainers.h"
#include "shell/KelPartCADComponentFrame.h"
#include "ui/KelMessengerForm.h"
#include "views/KelHostedDesignPanels.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Assemblytyp;
class TklDesignManager;
class TklDrawColorPacket;
class TklPlatformScrollBar;
class TklScrolledDesignsPanel;

class TklScrollDesignPanel : public TklCADMessengerPanel {
 public:
  using ClickMethod = std::function<void(TklScrollDesignPanel* thumbnail)>;
  enum HighlightStates : std::uint8_t { kNormal = 0, kSelected = 1, kEmpty = 2 };
  // The state backgrounds, in the byte order of the program's colours.
  static constexpr TklColor kNormalColor = 16711680;
  static constexpr TklColor kSelectedColor = 255;
  static constexpr TklColor kEmptyColor = 8421504;

  TklScrollDesignPanel(TklScrolledDesignsPanel* grid, Assemblytyp* initialDesign);

  // The two colour packets of the thumbnails.
  static void StartModule();
  static void StopModule();
  // The view kind new thumbnails start in: 0 ISO, 1 YZ, 2 XZ, 3 XY.
  static int NewThumbnailViewKind();
  static void SetNewThumbnailViewKind(int kind);

  TklScrolledDesignsPanel* Grid() const { return grid_; }
  const ClickMethod& GetClickMethod() const { return click_; }
  void SetClickMethod(ClickMethod method) { click_ = std::move(method); }
  TklColor BackgroundColor() const;
  void SetBackgroundColor(TklColor color);
  Assemblytyp* Design() const;
  void SetDesign(Assemblytyp* design);
  std::string DesignCaption() const;
  // The name shown under the thumbnail's view, always and in every state;
  // empty for an empty cell.
  std::string CaptionText() const;
  void SetCaptionText(const std::string& text);
  TklPlatformLabel* CaptionLabel() const { return captionLabel_.get(); }
  std::uint8_t HighlightState() const { return highlight_; }
  void SetHighlightState(std::uint8_t state);
  double ZoomMargin() const;
  void SetZoomMargin(double factor);
  TklDesignManager* DesignManager() const;
  TklDesignISOCADPanel* ISOPanel() const { return iso_; }
  // The position of the file shown among the grid's files; -1 when none.
  int FileIndex() const { return fileIndex_; }
  void SetFileIndex(int index) { fileIndex_ = index; }

  void Clicked();
  void ZoomExtents();
  // Frees the shown design, then reads the file; without a design when it
  // cannot be read.
  void ShowFile(const std::string& fileName);
  // Frees the shown design: the thumbnail stays empty.
  void ClearDesign();
  void Regenerate();
  void ShowISOView();
  void ShowXYView();
  void ShowXZView();
  void ShowYZView();
  void SetViewKind(int kind);
  // Kept for designs whose entities are of other classes; nothing yet.
  void SetEntityClasses(const std::vector<const std::type_info*>& classes) { (void)classes; }
  void SetOtherEntityClasses(const std::vector<const std::type_info*>& classes) { (void)classes; }
  // A double click on a thumbnail that shows a design.
  void ViewKindChangedHandler(TklEventObject* sender, TklSIGArgs* args);
  const std::function<void(TklScrollDesignPanel*)>& GetActivationMethod() const { return activation_; }
  void SetActivationMethod(std::function<void(TklScrollDesignPanel*)> method) { activation_ = std::move(method); }

 private:
  void SetupPanel(Assemblytyp* initialDesign);
  void CreateManager(Assemblytyp* initialDesign);

  TklScrolledDesignsPanel* grid_;
  ClickMethod click_;
  std::uint8_t highlight_ = kNormal;
  TklDesignISOCADPanel* iso_ = nullptr;  // a child control
  // Owned here, not by the panel: it shows a design's name, which is no
  // text of the program for a language file to translate.
  std::unique_ptr<TklPlatformLabel> captionLabel_;
  int fileIndex_ = -1;
  std::function<void(TklScrollDesignPanel*)> activation_;
};

class TklScrolledDesignsPanel : public TklMessengerPanel {
 public:
  using SelectMethod = std::function<void(Assemblytyp* selected)>;
  using ReloadMethod = std::function<void(TklScrolledDesignsPanel* grid)>;
  using OpenMethod = std::function<void(TklScrollDesignPanel* selected, Assemblytyp* design)>;
  using ManagerMaker = TklPartCADComponentFrame::ManagerMaker;

  explicit TklScrolledDesignsPanel(TklPlatformComponent* owner);
  ~TklScrolledDesignsPanel() override;

  int ScrollOffset() const { return scrollOffset_; }
  void SetScrollOffset(int offset) { scrollOffset_ = offset; }
  // A thumbnail that shows no file beeps and changes nothing; nil selects
  // nothing.
  void Select(TklScrollDesignPanel* thumbnail);
  TklScrollDesignPanel* Selected() const { return selected_; }
  Assemblytyp* SelectedDesign() const;
  const SelectMethod& GetSelectMethod() const { return selectMethod_; }
  void SetSelectMethod(SelectMethod method) { selectMethod_ = std::move(method); }
  const ReloadMethod& GetReloadMethod() const { return reloadMethod_; }
  void SetReloadMethod(ReloadMethod method) { reloadMethod_ = std::move(method); }
  const OpenMethod& GetOpenMethod() const { return openMethod_; }
  void SetOpenMethod(OpenMethod method) { openMethod_ = std::move(method); }
  std::uint8_t Orientation() const { return orientation_; }
  void SetOrientation(std::uint8_t orientation) { orientation_ = orientation; }
  std::uint8_t GridMode() const { return gridMode_; }
  void SetGridMode(std::uint8_t mode) { gridMode_ = mode; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int CellCount() const { return rows_ * columns_; }
  // The number of items (files) the grid walks.
  virtual int ItemCount() const { return 0; }
  int ThumbnailCount() const { return static_cast<int>(thumbnails_.size()); }
  int FirstIndex() const { return firstIndex_; }
  void SetFirstIndex(int index) { firstIndex_ = index; }
  int VisibleCount() const;
  // The item shown by the selected thumbnail; -1 without a selection.
  int SelectedIndex() const;
  // Negative selects nothing; an item not shown is scrolled to the top.
  void SelectIndex(int index);
  int SelectedThumbnailIndex() const;
  void SelectThumbnailAt(int index);
  const ManagerMaker& DesignManagerClass() const { return managerMaker_; }
  // Every thumbnail gets a manager of the class; the grid is built anew.
  void SetDesignManagerClass(ManagerMaker maker);
  const std::type_info& DesignClass() const { return *designClass_; }
  // State 2 without an item or design, 1 when selected, else 0.
  void UpdateHighlight(TklScrollDesignPanel* thumbnail);
  bool IsVisibleIndex(int index) const;
  void ThumbnailClicked(TklScrollDesignPanel* thumbnail);
  // A new design of the grid's class read from the file by the reader of
  // the design kind of that class (shell/KelDesignKinds.h); nil when no
  // kind edits the class or the file cannot be read.
  std::unique_ptr<Assemblytyp> LoadDesign(const std::string& fileName) const;
  void NotifyReload();
  TklScrollDesignPanel* ThumbnailAt(int index) const;
  int IndexOfThumbnail(const TklScrollDesignPanel* thumbnail) const;
  bool HasItem(const TklScrollDesignPanel* thumbnail) const;
  // Fills the thumbnails from the items; the files panel reads its files.
  virtual void Reload();
  void Layout();
  void LayoutGrid();
  void LayoutVertical();
  void LayoutHorizontal();
  void Rebuild();
  void ZoomAllExtents();
  void SetAllZoomMargins(double factor);
  void AllISOView();
  void AllXYView();
  void AllXZView();
  void AllYZView();
  void SetAllViews(int kind);
  // Rows and columns, each at least 1; the selected item stays selected.
  void SetGrid(int rows, int columns);
  void SetAllEntityClasses(const std::vector<const std::type_info*>& classes);
  void SetAllOtherEntityClasses(const std::vector<const std::type_info*>& classes);
  // Every shown design, or the selected one, welded or in outline.
  void WeldAll();
  void WeldSelected();
  void OutlineAll();
  void OutlineSelected();

  TklPlatformPanel* InnerPanel() const { return inner_; }
  TklPlatformScrollBar* ScrollBar() const { return bar_; }
  bool ShowHints() const { return showHints_; }
  void SetShowHints(bool show) { showHints_ = show; }
  bool ForwardsActivation() const { return forwardActivation_; }
  void SetForwardsActivation(bool forward) { forwardActivation_ = forward; }

  void ScrollBarChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ScrollBarEnter(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void InnerResize(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ActivationHandler(TklScrollDesignPanel* thumbnail);

 protected:
  // Places the files from the first index on into the thumbnails.
  void FillFrom(const std::function<std::string(int item)>& pathOfItem);

 private:
  TklScrollDesignPanel* CreateThumbnail();
  void ShowAll(bool welded, bool selectedOnly);

  TklPlatformPanel* inner_ = nullptr;       // a child control
  TklPlatformScrollBar* bar_ = nullptr;     // a child control
  std::vector<TklScrollDesignPanel*> thumbnails_;  // child controls
  int scrollOffset_ = 0;
  TklScrollDesignPanel* selected_ = nullptr;
  SelectMethod selectMethod_;
  ReloadMethod reloadMethod_;
  OpenMethod openMethod_;
  std::uint8_t orientation_ = 1;
  std::uint8_t gridMode_ = 1;
  int rows_ = 5;
  int columns_ = 5;
  int firstIndex_ = 0;
  ManagerMaker managerMaker_;
  const std::type_info* designClass_;
  bool showHints_ = true;
  bool forwardActivation_ = true;
  bool laying_ = false;
};

class TklScrolledDesignFilesPanel : public TklScrolledDesignsPanel {
 public:
  using TklScrolledDesignsPanel::TklScrolledDesignsPanel;

  const std::string& Folder() const { return folder_; }
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::vector<std::string>& FileList() const { return files_; }
  // Keeps the names, then reloads and lays out.
  void SetFileList(std::vector<std::string> names);
  // The file of the selected thumbnail; empty without a selection.
  std::string SelectedFileName() const;
  int FileCountFromFirst() const;
  std::string FilePath(int index) const;
  int ItemCount() const override { return static_cast<int>(files_.size()); }
  void Reload() override;

 private:
  std::string folder_;
  std::vector<std::string> files_;
};
