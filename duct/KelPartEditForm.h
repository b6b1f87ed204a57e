#pragma once
// "Part Designer": the modal dialog in which one duct part (a copy, with
// copies of its direct neighbours) is edited: its end sections ("Part" and
// "Section" pages), its nodes ("Nodes"), its roll and net angles
// ("General"), its direction and length (Edit menu), its name, and, on
// leaving, whether it is matched: "Match Part", "Match From", "No Match" or
// "Re-Match" (the whole design). A part linked at more than one node keeps
// its direction and length; only "Custom Axis" stays offered.

#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"
#include "ui/KelMessengerForm.h"

#include <memory>
#include <string>

class Assemblytyp;
class AxialPartyp;
class NodeAssemblytyp;
class NodePartyp;
class CritereonTyp;
class TklDimensionEditor;
class TklPartCADPanel;
class TklPartSectionCADPanel;
class TklPartsNodeCreatePanel;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklPlatformLabel;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformPageControl;
class TklPlatformPanel;
class TklPlatformPopupMenu;
class TklPlatformRadioButton;
class TklPlatformTabSheet;
class TklFloatPropertyEdit;
class TklSectionCADPanel;
class TklSectionsPanel;

class TPartEditForm : public TklMessengerForm {
 public:
  // The match kinds the radio buttons stand for.
  enum MatchKind : int { kNoMatch = 0, kMatchPart = 1, kMatchFrom = 2, kReMatch = 3 };
  enum Page : int { kPartPage = 0, kSectionPage = 1, kNodesPage = 2, kGeneralPage = 3 };

  explicit TPartEditForm(TklPlatformComponent* owner);
  ~TPartEditForm() override;

  Assemblytyp* GetDesign() const { return design_; }
  void SetDesign(Assemblytyp* design);
  CritereonTyp* GetPart() const { return part_; }
  // None lets go of the part: the form may be freed after it.
  void SetPart(CritereonTyp* part);
  // 1 when Match Part is checked, else 2 for Match From, 3 for Re-Match, 0.
  int GetMatchKind() const;
  void SetMatchKind(int kind);
  bool IsCancelEnabled() const;
  void SetCancelEnabled(bool enabled);
  bool IsMatchEnabled() const { return matchEnabled_; }
  // The four match choices are offered only for a linked part.
  void SetMatchEnabled(bool enabled);
  TqmMatrixRec GetViewMatrix() const;
  void ApplyViewMatrix(const TqmMatrixRec& matrix);
  // The design window's view, kept for "&Original".
  void SetOriginalView(const TqmMatrixRec& matrix);
  void ShowName();
  void SetName(const std::string& name);
  void ShowPartPage();
  void RefreshPanels();
  void UpdateEditMenu();
  // Modal; true after OK.
  bool Execute();
  void UpdateNodeMenu();
  void OnPartChanged(TklEventObject* sender, TklSIGArgs* args);
  bool Accepted() const { return ok_; }
  bool EditMenuEnabled() const { return editMenu_; }

  // The Edit menu: re-aimed along an axis, flipped, a typed direction or
  // length (refused when not above 0, with its message).
  void AimAlong(const TqmVectorRec& direction);
  void FlipEnds();
  void EditCustomAxis();
  void EditLength();
  // The page shown changed: the dimension editor and the view follow it.
  void PageChanged(int page);

  TklSectionsPanel* SectionsPanel() const { return sectionsPanel_; }
  TklPartSectionCADPanel* PartSectionPanel() const { return partSectionPanel_; }
  TklSectionCADPanel* SectionCADPanel() const { return sectionPanel_; }
  TklPartsNodeCreatePanel* NodePanel() const { return nodePanel_; }
  TklPartCADPanel* PartCADPanel() const { return partCADPanel_; }
  TklDimensionEditor* DimensionEditor() const { return editor_; }
  AxialPartyp* AxialPart() const { return axial_.get(); }
  NodePartyp* NodePart() const { return nodePart_; }
  NodeAssemblytyp* NodeDesign() const { return nodeDesign_.get(); }
  // The menu item of that caption, in the main menu or the nodes popup.
  TklPlatformMenuItem* MenuItem(const std::string& caption) const;

  TklPlatformPanel* SectionAlternativePanel = nullptr;
  TklPlatformPanel* NodeAlternativePanel = nullptr;
  TklPlatformComboBox* SectionComboBox = nullptr;
  TklPlatformEdit* NameEdit = nullptr;
  TklPlatformComboBox* SelectedNodeComboBox = nullptr;
  TklFloatPropertyEdit* DistanceEdit = nullptr;
  TklPlatformComboBox* DirectionComboBox = nullptr;
  TklPlatformPageControl* DesignPageControl = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;
  TklPlatformRadioButton* MatchPartRadioButton = nullptr;
  TklPlatformRadioButton* MatchFromRadioButton = nullptr;
  TklPlatformRadioButton* NoMatchRadioButton = nullptr;
  TklPlatformRadioButton* ReMatchRadioButton = nullptr;
  TklPlatformMainMenu* SectionMainMenu = nullptr;
  TklPlatformPopupMenu* NodesPageMenu = nullptr;

  // Control events.
  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void NameAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PageControlChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // "Direction of Object", "Invalid object length." and the others.
  static std::string TextOf(const std::string& key);
  static void StartModule();
  static void StopModule();

 private:
  void BuildMenus();
  void CloseWith(bool ok);
  // The view of a page; none for the Section page.
  void RememberViewOf(int page);
  void ShowView(int page);
  void Watch(CritereonTyp* part, bool connect);

  Assemblytyp* design_ = nullptr;
  CritereonTyp* part_ = nullptr;
  bool ok_ = false;
  bool editMenu_ = false;
  bool matchEnabled_ = true;
  int page_ = kPartPage;
  TklSectionsPanel* sectionsPanel_ = nullptr;
  TklDimensionEditor* editor_ = nullptr;
  TklPartSectionCADPanel* partSectionPanel_ = nullptr;
  TklSectionCADPanel* sectionPanel_ = nullptr;
  TklPartsNodeCreatePanel* nodePanel_ = nullptr;
  TklPartCADPanel* partCADPanel_ = nullptr;
  std::unique_ptr<AxialPartyp> axial_;
  std::unique_ptr<NodeAssemblytyp> nodeDesign_;
  NodePartyp* nodePart_ = nullptr;  // the node design's
  TqmMatrixRec startView_ = IdentityMatrix;
  TqmMatrixRec rememberedView_ = IdentityMatrix;
};
