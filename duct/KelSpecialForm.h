#pragma once
// "Special Design Wizard": the modal dialog in which one special part (a
// lobster-back bend, an axial copy, a generated shape) is edited, its
// parameters on the left and a live view of its generated design on the
// right. The caller gives it the part, runs it and, on OK, either builds the
// part into its definition (ApplyToDesign) or takes the generated design.
// Nothing of the caller's design changes before that: the part previews
// itself in a clone. Every change of the preview regenerates the view and
// zooms it to the preview's extents again.
//
// Windowed.

#include "ui/KelMessengerForm.h"

#include <memory>
#include <string>

class Assemblytyp;
class SpecialPartyp;
class TklDesignCADPanel;
class TklDesignManager;
class TklDimensionEditor;
class TklPlatformButton;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformToolBar;
class TklPlatformToolButton;

class TSpecialForm : public TklMessengerForm {
 public:
  explicit TSpecialForm(TklPlatformComponent* owner);
  ~TSpecialForm() override;

  // A wizard of that caption edits the part and, on OK, builds it into its
  // definition; the result flag, 1 after OK. The form is freed either way.
  // F1 in the wizard opens the help topic of the keyword.
  static int EditAndApply(const std::string& caption, std::unique_ptr<SpecialPartyp> part,
                          const std::string& helpKeyword = {});
  // The same wizard for a part that stands alone: after OK a copy of the
  // part as edited, none after Cancel or Close.
  static std::unique_ptr<SpecialPartyp> Edit(const std::string& caption, std::unique_ptr<SpecialPartyp> part,
                                             const std::string& helpKeyword = {});

  // Registers the form with the translation dialog.
  static void StartModule();

  TklDesignManager* GetDesignManager() const;
  // The panel takes the manager over.
  void SetDesignManager(std::unique_ptr<TklDesignManager> manager);
  SpecialPartyp* GetSpecialPart() const { return part_; }
  // The preview design is emptied (freeing the part it held); the part then
  // joins it, which keeps it until the form goes, and is regenerated.
  void SetSpecialPart(std::unique_ptr<SpecialPartyp> part);
  // The part's generated design; none without a part.
  Assemblytyp* GetGeneratedDesign() const;
  Assemblytyp* GetPreviewDesign() const { return preview_.get(); }
  void FreePreviewDesign();
  // Modal; 1 after OK, 0 after Cancel or Close.
  int ExecuteWizard();
  int Result() const { return result_; }
  // The part builds itself into its definition; false when it cannot.
  bool ApplyToDesign();
  // The preview changed: the display is regenerated, zoomed to its extents
  // and refreshed.
  void OnDesignChanged(TklEventObject* sender, TklSIGArgs* args);

  // The generated design welded, or outlined, then shown again.
  void WeldAll();
  void OutlineAll();

  TklDesignCADPanel* DesignPanel() const { return panel_; }
  TklDimensionEditor* DimensionEditor() const { return editor_; }
  // The item of the main menu with that name.
  TklPlatformMenuItem* MenuItem(const std::string& name) const;

  TklPlatformToolBar* ToolBar1 = nullptr;
  TklPlatformToolButton* ISOToolButton = nullptr;
  TklPlatformToolButton* XYToolButton = nullptr;
  TklPlatformToolButton* XZToolButton = nullptr;
  TklPlatformToolButton* YZToolButton = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;
  TklPlatformMainMenu* MainMenu1 = nullptr;

  // Control events.
  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ToolButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  void BuildMenus();
  void BuildToolBar(TklPlatformControl* parent);
  void ShowRegenerated();

  int result_ = 0;
  TklDesignCADPanel* panel_ = nullptr;
  TklDimensionEditor* editor_ = nullptr;
  std::unique_ptr<Assemblytyp> preview_;
  SpecialPartyp* part_ = nullptr;  // held by the preview design
};
