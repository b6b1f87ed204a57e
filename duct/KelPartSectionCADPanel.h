#pragma once
// The "Part" page of the part designer: the edited duct part with three
// section views, Both-Ends at mid length and End-1 and End-2 just outside
// its ends. The current one is edited in the section CAD panel or replaced
// by a shape from the sections panel; the part takes it as its end section
// (both ends for Both-Ends), and the other views follow: with Both-Ends
// current the ends take its shape; with an end current Both-Ends shows
// End-1's section when both ends have one shape, else the part's section at
// mid length. The part and the design outlive the panel (the designer's
// copies).

#include "views/KelHostedDesignPanels.h"

#include <array>
#include <memory>
#include <string>

class Assemblytyp;
class CritereonTyp;
class SectionAssemblytyp;
class SectionPartyp;
class SectionTransformedPartyp;
class TklDimensionEditor;
class TklDuctDesignManager;
class TklPlatformComboBox;
class TklSectionCADPanel;
class TklSectionsPanel;

class TklPartSectionCADPanel : public TklCADMessengerPanel {
 public:
  enum SectionIndex : int { kBothEnds = 0, kEnd1 = 1, kEnd2 = 2 };
  static constexpr double kMiddlePosition = 0.5;
  static constexpr double kExtentOffset = 0.1;

  explicit TklPartSectionCADPanel(TklPlatformComponent* owner);
  ~TklPartSectionCADPanel() override;

  Assemblytyp* GetDesign() const { return design_; }
  // The copy design, shown with every part in its outline.
  virtual void SetDesign(Assemblytyp* design);
  CritereonTyp* GetPart() const { return part_; }
  virtual void SetPart(CritereonTyp* part);
  SectionTransformedPartyp* CurrentSection() const { return current_; }
  SectionTransformedPartyp* Section(int index) const { return sections_[static_cast<std::size_t>(index)]; }
  virtual void SelectSection(SectionTransformedPartyp* section);
  TklSectionCADPanel* GetSectionCADPanel() const { return sectionPanel_; }
  virtual void SetSectionCADPanel(TklSectionCADPanel* panel);
  TklPlatformComboBox* GetSectionComboBox() const { return combo_; }
  virtual void SetSectionComboBox(TklPlatformComboBox* combo);
  TklSectionsPanel* GetSectionsPanel() const { return sectionsPanel_; }
  virtual void SetSectionsPanel(TklSectionsPanel* panel);
  TklDuctDesignManager* HostedManager() const;
  Assemblytyp* DisplayDesign() const;

  virtual void UpdateSections();
  virtual void ApplySections();
  virtual void FillSections();
  virtual void ApplyCurrentSection();
  virtual void PlaceSections();
  virtual void RefreshView();
  int CurrentIndex() const;
  // 1 for End-1, 2 for End-2, else 0 (both ends).
  int CurrentEndKind() const;
  virtual void ComboChanged(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // One of the three section parts picked in the view.
  virtual void SectionPicked(SectionTransformedPartyp* section);
  // A shape from the sections panel, sized like the current section.
  virtual void ShapeChosen(SectionAssemblytyp* design);
  virtual void ZoomExtents();
  virtual void Redraw();
  void ShowISOView();
  void ShowXYView();
  void ShowXZView();
  void ShowYZView();
  void HandleEditedSectionChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  // The section part takes the section (owned).
  static void TakeSection(SectionTransformedPartyp& part, std::unique_ptr<SectionPartyp> section);
  void ClearDisplay();
  void WatchEditedSections(bool connect);

  TklDesignISOCADPanel* hosted_ = nullptr;
  TklSectionCADPanel* sectionPanel_ = nullptr;
  TklSectionsPanel* sectionsPanel_ = nullptr;
  TklPlatformComboBox* combo_ = nullptr;
  Assemblytyp* design_ = nullptr;
  CritereonTyp* part_ = nullptr;
  std::array<SectionTransformedPartyp*, 3> sections_{};
  SectionTransformedPartyp* current_ = nullptr;
  std::unique_ptr<SectionAssemblytyp> display_;
  bool applying_ = false;
};
