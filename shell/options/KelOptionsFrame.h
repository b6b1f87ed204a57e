#pragma once
// An option page: one tab of the Options dialog. A page knows its tab
// caption, copies the current settings into its controls and writes its
// controls back. Most controls stand for one setting each, found by name in
// the current settings manager when the page loads or saves, so a page needs
// no link to the module that made the setting; a setting the running program
// lacks leaves its control as it is.
//
// Windowed: a frame. Main thread only.

#include "ui/KelMessengerForm.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TklFloatPropertyEdit;
class TklGlobalVariable;
class TklIntegerPropertyEdit;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklPlatformGroupBox;
class TklPlatformLabel;
class TklPlatformTabSheet;

class TklOptionsFrame : public TklMessengerFrame {
 public:
  using PageMaker = std::function<TklOptionsFrame*(TklPlatformComponent* owner)>;
  using PageTest = std::function<bool(const TklOptionsFrame* page)>;

  explicit TklOptionsFrame(TklPlatformComponent* owner);

  virtual std::string GetPageCaption() const { return "Undefined"; }
  virtual int GetHelpContext() const { return 0; }
  // The help topic of the page: its name without "Frame" ("WeldOptions").
  std::string HelpKeyword() const;
  // The bound controls from or into their settings; pages add their own.
  virtual void LoadFromSettings();
  virtual void SaveToSettings();

  TklPlatformTabSheet* Sheet() const { return sheet_; }
  void SetSheet(TklPlatformTabSheet* sheet) { sheet_ = sheet; }

  // The page classes in tab order; each page registers once at start-up.
  template <class Page>
  static void RegisterPageClass() {
    RegisterPageMaker([](TklPlatformComponent* owner) { return Create<Page>(owner); },
                      [](const TklOptionsFrame* page) { return dynamic_cast<const Page*>(page) != nullptr; });
  }
  static void RegisterPageMaker(PageMaker maker, PageTest isOfClass);
  static int PageClassCount();
  static const PageMaker& PageClassAt(int index);
  static const PageTest& PageTestAt(int index);
  static void ForgetPageClasses();
  // Shows the Options dialog modally with this page class's tab active.
  template <class Page>
  static int ShowPage() {
    return ShowPageWhere([](const TklOptionsFrame* page) { return dynamic_cast<const Page*>(page) != nullptr; });
  }
  static int ShowPageWhere(const PageTest& isPage);

  // The setting of the name and type in the current manager; nil when the
  // program has none.
  template <class Setting>
  static Setting* FindSetting(const std::string& name) {
    return dynamic_cast<Setting*>(FindAnySetting(name));
  }
  static TklGlobalVariable* FindAnySetting(const std::string& name);

 protected:
  // How a bound control shows its setting.
  enum class TklBindingKind {
    Check,        // checked = the boolean setting
    CheckNot,     // checked = not the boolean setting
    Integer,      // the integer edit shows the integer setting
    Float,        // the float edit shows the float setting
    Text,         // the edit line shows the text setting
    IndexKeep,    // list index = the integer setting; out of range keeps the selection
    IndexOrNone,  // list index = the integer setting; out of range selects nothing
  };
  struct TklBinding {
    TklPlatformControl* Control;
    std::string Setting;
    TklBindingKind Kind;
  };

  TklPlatformLabel* AddLabel(TklPlatformControl* parent, const std::string& name, const std::string& caption,
                             int left, int top, int width = 150);
  TklPlatformCheckBox* AddCheck(TklPlatformControl* parent, const std::string& name, const std::string& caption,
                                const std::string& setting, int left, int top,
                                TklBindingKind kind = TklBindingKind::Check);
  // A labelled edit; the label sits left of it.
  TklIntegerPropertyEdit* AddInteger(TklPlatformControl* parent, const std::string& name, const std::string& label,
                                     const std::string& setting, int left, int top);
  TklFloatPropertyEdit* AddFloat(TklPlatformControl* parent, const std::string& name, const std::string& label,
                                 const std::string& setting, int left, int top);
  TklPlatformEdit* AddText(TklPlatformControl* parent, const std::string& name, const std::string& label,
                           const std::string& setting, int left, int top);
  TklPlatformGroupBox* AddGroup(const std::string& name, const std::string& caption, int left, int top, int width,
                                int height);
  // A labelled drop-down list of the items; bound only when a setting is named.
  TklPlatformComboBox* AddList(TklPlatformControl* parent, const std::string& name, const std::string& label,
                               std::initializer_list<const char*> items, const std::string& setting, int left,
                               int top, TklBindingKind kind = TklBindingKind::IndexKeep);
  // The label made for the control by the adders; nil when none.
  TklPlatformLabel* LabelOf(const TklPlatformControl* control) const;
  void Bind(TklPlatformControl* control, const std::string& setting, TklBindingKind kind);

 private:
  // The control named and placed right of a label of its own.
  void PlaceLabelled(TklPlatformControl* parent, TklPlatformControl* control, const std::string& name,
                     const std::string& label, int left, int top, int width);
  static void LoadBinding(const TklBinding& binding);
  static void SaveBinding(const TklBinding& binding);

  TklPlatformTabSheet* sheet_ = nullptr;
  std::vector<TklBinding> bindings_;
  std::vector<std::pair<const TklPlatformControl*, TklPlatformLabel*>> labels_;
};
