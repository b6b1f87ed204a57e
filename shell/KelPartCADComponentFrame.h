#pragma once
// The base of the frames of the design types: each knows its file type's
// word and extension, runs the open and save dialogs with the type's
// filter and opens a design file into a new design window, read by the
// reader of the frame's design kind (shell/KelDesignKinds.h). A failed
// open says "File load failed." and why, and changes nothing else.
//
// The frame classes register themselves at start-up (RegisterToolbarClass);
// the main window creates one frame of every registered class, in
// registration order, and opens the design file named on the command line
// in the frame of the file's kind when it is first shown.
//
// Windowed: a frame. Main thread only.

#include "foundation/KelResult.h"
#include "views/KelCADComponentFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

class Assemblytyp;
class TMDICADChild;
class TklBooleanGlobalVariable;
class TklIntegerGlobalVariable;
class TklPagedCADPanel;
class TklPartDesignManager;
class TklPlatformFileDialog;

class TklPartCADComponentFrame : public TklCADComponentFrame {
 public:
  // Makes a frame of a registered class, owned by the owner.
  using Maker = std::function<TklPartCADComponentFrame*(TklPlatformComponent* owner)>;
  // Makes a design manager of the type with the construction options.
  using ManagerMaker = std::function<std::unique_ptr<TklPartDesignManager>(std::uint32_t options)>;

  explicit TklPartCADComponentFrame(TklPlatformComponent* owner);
  ~TklPartCADComponentFrame() override;
  // "Paste from clipboard.", "File load failed." and the settings below.
  static void StartModule();
  static void StopModule();
  // "Additional CAD Pages": generated designs go into a page of the
  // current window instead of a window of their own.
  static TklBooleanGlobalVariable* AdditionalCADPages();
  // "Design View Default" and "Parametric View Default": the view
  // manager's identifier of the standard view new design windows and new
  // parametric windows open in (the isometric view by default).
  static TklIntegerGlobalVariable* DesignViewDefault();
  static TklIntegerGlobalVariable* ParametricViewDefault();
  // Turns the window's view to the view the setting names; a value that
  // names no view of the view manager leaves the view as it is.
  static void ShowStandardView(TMDICADChild* window, TklIntegerGlobalVariable* setting);
  // A part design manager, its tables declared.
  static std::unique_ptr<TklPartDesignManager> MakePartDesignManager(std::uint32_t options);

  TklPartDesignManager* GetPartDesignManager() const;
  const ManagerMaker& DesignManagerClass() const { return managerMaker_; }
  void SetDesignManagerClass(ManagerMaker maker) { managerMaker_ = std::move(maker); }
  // A manager of the frame's class; nil without one.
  std::unique_ptr<TklPartDesignManager> CreateDesignManager(std::uint32_t options) const;

  // The bound manager copies the whole design to the clipboard, copies the
  // selected parts, or cuts them, through a temporary view; nothing without
  // a part design manager. A write that fails leaves the clipboard, and on
  // a cut the parts, as they were, and the message and the transcript say
  // why.
  void ManagerViewAction1();
  void ManagerViewAction2();
  void ManagerViewAction3();
  // The dialog, then the overwrite question (No writes nothing); the bound
  // manager writes the design's 3D wire or face model into the chosen DXF
  // file, and a file that cannot be written is reported with its reason
  // (ShowSaveFailed) and left as it was. True when written.
  bool ExportDesignDXF(TklPlatformFileDialog* dialog, bool faces);

  // The bound panel prints its current view, unless it shows no design or
  // an empty one: then nothing prints and the status bar says "Nothing to
  // print: the view is empty.". True when a page was printed.
  bool PrintViewIfNotEmpty();
  // File > Print and the Print tool button of the design windows.
  void PrintClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // The bound panel when it is paged; nil otherwise.
  TklPagedCADPanel* GetPagedPanel() const;
  // The CAD child window that hosts the bound panel; nil when none.
  TMDICADChild* FindHostCADChild() const;
  // A new design window of the design (which it takes over), with a
  // manager of the frame's class.
  virtual TMDICADChild* CreateDesignWindow(Assemblytyp* design);
  // A new design window joined to the main window: the manager without
  // undo ring starts its selection, attaches the design, and the window is
  // served by this frame, turned to "Design View Default" and zoomed to the
  // design.
  virtual TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker);
  // A new page of the paged panel showing the design with its own manager.
  virtual TklDesignCADPanel* AddDesignPage(const std::string& name, TklPagedCADPanel* paged,
                                           const ManagerMaker& maker, Assemblytyp* design);
  // A generated design: a page of the current window when "Additional CAD
  // Pages" is on and the window is paged, else a window of the target
  // frame's type, added as a view of the current window; either with a
  // manager of the target's class.
  TklDesignCADPanel* ShowDesignInPageOrWindow(const std::string& name, Assemblytyp* design,
                                              TklPartCADComponentFrame* target);
  TklDesignCADPanel* ShowDesignInPageOrWindowWith(const std::string& name, Assemblytyp* design,
                                                  TklPartCADComponentFrame* target, const ManagerMaker& maker);

  // Whether a design of the frame's type can be made of the design; none
  // can here.
  virtual bool MakeDesign(const Assemblytyp& design) const;
  // A new design of the frame's type made of the design, which stays as it
  // is; nil here and whenever MakeDesign refuses.
  virtual std::unique_ptr<Assemblytyp> MakeDesignFrom(const Assemblytyp& design) const;
  // A new design window on the design made of the argument; nil, opening
  // nothing, when none is made.
  TMDICADChild* NewDesignWindowFrom(const Assemblytyp& design);

  const std::string& FileTypeName() const { return fileTypeName_; }
  void SetFileTypeName(std::string name) { fileTypeName_ = std::move(name); }
  // With its dot: ".k6z"; ".*" takes every file.
  const std::string& Extension() const { return extension_; }
  void SetExtension(std::string extension) { extension_ = std::move(extension); }
  const std::string& LastFolder() const { return lastFolder_; }
  void SetLastFolder(std::string folder) { lastFolder_ = std::move(folder); }
  TklPlatformFileDialog* OpenDialog() const { return openDialog_; }
  void SetOpenDialog(TklPlatformFileDialog* dialog) { openDialog_ = dialog; }
  TklPlatformFileDialog* SaveDialog() const { return saveDialog_; }
  void SetSaveDialog(TklPlatformFileDialog* dialog) { saveDialog_ = dialog; }
  int GetUserValue() const { return userValue_; }
  void SetUserValue(int value) { userValue_ = value; }

  // "<type> Files (*<ext>)|*<ext>".
  virtual std::string GetOpenFilter() const;
  virtual std::string GetSaveFilter() const;
  std::string GetDocumentWord() const override { return fileTypeName_; }
  // The save dialog, starting at the design's name with the save filter.
  bool AskSaveFileName(TklDesignManager* manager, std::string& fileName) override;
  virtual std::string DefaultSaveName(const std::string& designName) const { return designName; }

  // A new design window of the design the frame's kind reads from the
  // file, named after the file. Fails without opening anything when the
  // frame opens no kind of design (another kind of file), the file is no
  // regular file (cannot open) or the kind's reader refuses it (its
  // reason).
  [[nodiscard]] TklResult<TMDICADChild*> LoadDesignFile(const std::string& fileName);
  // The design the reader of the frame's kind reads from the file; another
  // kind of file (WrongIdentifier) when the frame opens no kind.
  [[nodiscard]] TklResult<std::unique_ptr<Assemblytyp>> ReadDesignFile(const std::string& fileName) const;
  // The open dialog in the folder with the open filter; false without a
  // dialog or when it is cancelled.
  virtual bool RunOpenDialog(const std::string& folder, std::string& fileName);
  // A file chosen and loaded: its window, and the last folder becomes its
  // folder. No window (none) when the dialog was cancelled or there is
  // none. A file that fails to load says why (ShowLoadFailed), keeps the
  // last folder and answers the reason.
  [[nodiscard]] virtual TklResult<TMDICADChild*> OpenDesignByDialog(const std::string& folder);
  [[nodiscard]] TklResult<TMDICADChild*> OpenDesignByDialogInLastFolder() { return OpenDesignByDialog(lastFolder_); }
  // The opened design keeps no file name: Save asks one, Save All skips it.
  virtual bool OpenDesignAsNewByDialog();
  // The design browser in the folder, its thumbnails shown by managers of
  // the frame's class; false when it is cancelled.
  virtual bool RunDesignBrowser(const std::string& folder, std::string& fileName);
  // As by the dialog, the file chosen in the design browser.
  [[nodiscard]] virtual TklResult<TMDICADChild*> OpenDesignByBrowser(const std::string& folder);
  [[nodiscard]] TklResult<TMDICADChild*> OpenDesignByBrowserInLastFolder() { return OpenDesignByBrowser(lastFolder_); }
  virtual bool OpenDesignAsNewByBrowser();

  // A file named on the command line: the file its kind opens it as
  // (".k6p" opens its ".p6z") opened by LoadDesignFile, its window
  // maximized.
  [[nodiscard]] TklResult<TMDICADChild*> OpenStartupFile(const std::string& fileName);
  // The first command-line parameter that is no switch, opened by the
  // frame of the first kind, in registration order, that takes its
  // extension. Answers why a file that is missing (or no file: a folder),
  // fails, or that no kind takes could not be opened, and shows nothing:
  // the main window says "File load failed." and why (ShowLoadFailed) once
  // it is on the screen. Nothing without a name.
  [[nodiscard]] static TklResult<> OpenStartupFileInAllFrames();
  static std::string StartupFileName();
  // "File load failed." and the reason on a line of its own, in a message
  // and on the transcript.
  static void ShowLoadFailed(const TklLoadError& reason);
  static std::string LoadFailedText(const TklLoadError& reason);

  // The registry of frame classes. A class registered twice is found by
  // its later registration; each registration makes one frame.
  static void RegisterToolbarClass(const std::type_info& frameClass, Maker maker);
  template <class Frame>
  static void RegisterToolbarClass() {
    RegisterToolbarClass(typeid(Frame), [](TklPlatformComponent* owner) {
      return TklComponentFrame::Create<Frame>(owner);
    });
  }
  // Forgets the registrations (and the frames made, which their owner frees).
  static void ForgetToolbarClasses();
  static int ToolbarCount();
  static const std::type_info& ToolbarClassAt(int index);
  // The created frame; nil until created or after it went.
  static TklPartCADComponentFrame* ToolbarAt(int index);
  // The index of the last registration of the class; -1 when none.
  static int FindToolbarFactory(const std::type_info& frameClass);
  // One frame of every registered class, owned by the owner.
  static void CreateToolbarsFor(TklPlatformComponent* owner);

 protected:
  // A new, empty design window in the main window, which owns it.
  static TMDICADChild* NewDesignWindow();

 private:
  // The chosen file in a new window; a failure says why, keeps the last
  // folder and answers the reason.
  TklResult<TMDICADChild*> OpenChosenFile(const std::string& fileName);
  // Opened in the last folder, by the browser or the dialog, without a
  // file name.
  bool OpenAsNew(bool byBrowser);

  std::string fileTypeName_;
  std::string extension_ = ".*";
  std::string lastFolder_;
  TklPlatformFileDialog* openDialog_ = nullptr;  // not owned
  TklPlatformFileDialog* saveDialog_ = nullptr;  // not owned
  int userValue_ = 0;
  ManagerMaker managerMaker_;
};
