#pragma once
// What every design window's menu offers whatever its type: New and Open
// through the Start dialog (shown only while their library has an entry),
// the window arrangement commands, Save All, Close, Close All, Exit and the
// parameter editor's toggle. Its Help menu is filled by the help commands'
// filler; without one the Help menu is hidden.
//
// Windowed: a frame. Main thread only.

#include "commands/KelOperations.h"
#include "foundation/KelException.h"
#include "foundation/KelText.h"
#include "shell/KelFrameTables.h"
#include "shell/KelPartCADComponentFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TklOperationComponent;
class TklPlatformMenuItem;

// One operation of a frame's table for `AddTableOperations`: its name, its
// condition (the frame's own of that identity, else the one named: the
// frame's first, then the bound manager's), its keyed caption and the
// frame's method that runs it. An entry that gives only its name and method
// is the shared operation of its name (see KelFrameTables.h).
template <class Frame>
struct TklFrameOperationEntry {
  const char* Name;
  const void* FrameCondition = nullptr;
  const char* ManagerCondition = nullptr;
  const char* TextKey = nullptr;
  const char* Text = nullptr;
  TklOperationMethod (*Execute)(Frame*) = nullptr;
};

// The entry as the frame adds it, the shared operation's condition and
// caption filled in.
template <class Frame>
TklFrameOperationEntry<Frame> ShownOperation(const TklFrameOperationEntry<Frame>& entry) {
  if (entry.TextKey) return entry;
  const TklOperationRow* shared = FindSharedOperation(entry.Name);
  if (!shared) throw EklException(std::string("No shared operation ") + entry.Name);
  TklFrameOperationEntry<Frame> shown = entry;
  shown.ManagerCondition = shared->Condition;
  shown.TextKey = shared->TextKey;
  shown.Text = shared->Text;
  return shown;
}

// The keyed captions of a table's operations, in its order.
template <class Frame, std::size_t N>
void CreateOperationTexts(const std::array<TklFrameOperationEntry<Frame>, N>& entries,
                          std::array<TklText*, N>& texts) {
  for (std::size_t i = 0; i < N; ++i) {
    const TklFrameOperationEntry<Frame> shown = ShownOperation(entries[i]);
    texts[i] = CurrentTextClass::CreateText(shown.TextKey, shown.Text);
  }
}

class TDesignToolBarFrame : public TklPartCADComponentFrame {
 public:
  // Fills the frame's Help menu item.
  using HelpMenuFiller = std::function<void(TklPlatformMenuItem* help)>;

  explicit TDesignToolBarFrame(TklPlatformComponent* owner);
  // The keyed texts of the operations.
  static void StartModule();
  static void StopModule();
  static void SetHelpMenuFiller(HelpMenuFiller filler);

  // The first top-level item of the frame's menu whose name begins with
  // "Help"; nil when none.
  TklPlatformMenuItem* FindHelpMenu() const;
  void HookHelpMenu();
  // The frame's controls named in the list, the names separated by blanks;
  // a name the frame lacks is passed over.
  std::vector<TklPlatformComponent*> ControlsNamed(const std::string& names) const;

  void DefineConditions() override;
  void DefineOperations() override;

  bool Always(TklCondition*) { return true; }
  bool Never(TklCondition*) { return false; }
  // Save asks for a name where the design has no file, as Save As does.
  bool TestCanSave(TklCondition*);
  bool TestCanSaveAs(TklCondition*) { return CanSave(); }
  bool CanNew(TklCondition*);
  bool CanOpen(TklCondition*);
  void ExecuteNew(TklOperation*);
  void ExecuteOpen(TklOperation*);
  void ExecuteCascade(TklOperation*);
  void ExecuteTileHorizontally(TklOperation*);
  void ExecuteTileVertically(TklOperation*);
  void ExecuteMinimizeAll(TklOperation*);
  void ExecuteArrangeAll(TklOperation*);
  void ExecuteExit(TklOperation*);
  void ExecuteClose(TklOperation*);
  void ExecuteCloseAll(TklOperation*);
  void ExecuteSaveAll(TklOperation*);
  void ExecuteToggleEditorVisibility(TklOperation*);

  // Menu handlers of the subclasses' forms.
  void PrinterSetupClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ShowTranscriptClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SaveConfigurationClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The Options dialog on the tab last active.
  void OptionsClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The Options dialog on the page the item stands for, by its name
  // ("DXFOptions1" the DXF Output page, "Options1" the tab last active).
  void OptionPageClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Shows the option-page items the frame has and binds each to its page.
  void WireOptionPageItems();
  // View > Toolbars: the item's check mark shows or hides the tool bar of
  // its name ("FileToolbarMenuItem" the "FileToolBar").
  void ToggleToolBarClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 protected:
  // The menus are built by now: the Help menu is filled or hidden.
  void Constructed() override;
  // The frame's condition or operation of the identity.
  TklCondition* FrameCondition(const void* identity) const;
  TklOperation* FrameOperation(const void* identity) const;
  // By name: the frame's and panel's tables first, then the bound design
  // manager's; nil when none has it.
  TklCondition* FindConditionNamed(const std::string& name) const;
  TklOperation* FindOperationNamed(const std::string& name) const;
  // Binds the controls to the named operation by the update kind; without
  // such an operation (a later piece brings it) the controls are hidden.
  bool BindNamed(const std::string& name, std::uint8_t kind, const std::vector<TklPlatformComponent*>& controls);
  // A click runs the operation; the check mark follows the toggle condition.
  bool BindToggle(const std::string& name, const std::string& toggle,
                  const std::vector<TklPlatformComponent*>& controls);
  // Each binding of the table, in order; an operation no table holds hides
  // its controls.
  void BindTable(const TklFrameBinding* bindings, std::size_t count);
  template <std::size_t N>
  void BindTable(const TklFrameBinding (&bindings)[N]) { BindTable(bindings, N); }
  // Each shared binding of which the frame has a control, in order, but for
  // the operations named: their controls the frame serves otherwise.
  void BindSharedTable(std::initializer_list<std::string_view> leftOut = {});
  // "CanSave", "CanSaveAs", and each of them joined with the bound
  // manager's "SelectIsActive": "CanSaveAndSelectIsActive" and
  // "CanSaveAsAndSelectIsActive"; for the frames that save.
  void DefineSaveConditions();
  // One operation of the frame per entry of a table, in order, with the
  // entry's identity key; its condition is the frame's own of the entry's
  // identity, else the one the entry names (the frame's first, then the
  // bound manager's); its caption is the entry's keyed text.
  template <class Frame, class Entry, std::size_t N>
  void AddTableOperations(Frame* frame, const std::array<Entry, N>& entries, const std::array<char, N>& keys,
                          const std::array<TklText*, N>& texts) {
    TklOperations* operations = GetOperations();
    if (!operations) return;
    for (std::size_t i = 0; i < N; ++i) {
      const Entry entry = ShownOperation(entries[i]);
      TklCondition* condition =
          entry.FrameCondition ? FrameCondition(entry.FrameCondition) : FindConditionNamed(entry.ManagerCondition);
      const std::string caption = texts[i] ? texts[i]->GetText() : entry.Text;
      operations->AddOperation(new TklOperation(&keys[i], entry.Name, caption, entry.Execute(frame), condition));
    }
  }
  // Binds the controls to a component made for the named operation.
  bool BindComponent(const std::string& name, const std::vector<TklPlatformComponent*>& controls,
                     const std::function<TklOperationComponent*(TklOperation*)>& make);
  // The identities of the conditions every design frame adds.
  static const void* AlwaysKey();
  static const void* NeverKey();
};

// The frame of client windows; it adds nothing.
class TClientToolBarFrame : public TDesignToolBarFrame {
 public:
  using TDesignToolBarFrame::TDesignToolBarFrame;
};
