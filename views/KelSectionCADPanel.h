#pragma once
// The chosen section shown large and flat with all its dimensions selected,
// ready for the dimension editor. A section chosen in the connected sections
// panel is shown as a copy, so editing it never changes the thumbnail.

#include "drawing/KelEntity.h"
#include "ui/KelMessengerForm.h"

#include <memory>

class SectionAssemblytyp;
class SectionPartyp;
class SectionTransformedPartyp;
class TklDesignCADPanel;
class TklDimensionEditor;
class TklEntities;
class TklSectionsPanel;

class TklSectionCADPanel : public TklMessengerPanel {
 public:
  explicit TklSectionCADPanel(TklPlatformComponent* owner);
  ~TklSectionCADPanel() override;

  TklDesignCADPanel* GetDesignPanel() const { return designPanel_; }
  TklSectionsPanel* GetSectionsPanel() const { return sectionsPanel_; }
  // The panel's choices are shown here from now on.
  virtual void SetSectionsPanel(TklSectionsPanel* panel);
  TklDimensionEditor* GetDimensionEditor() const { return editor_; }
  virtual void SetDimensionEditor(TklDimensionEditor* editor);
  virtual SectionPartyp* CurrentSection() const;
  virtual void ShowSection(SectionPartyp* section);
  virtual void ZoomAndRedraw();
  // The sections panel selects the thumbnail of the part's section class.
  virtual void SelectMatchingThumbnail(SectionTransformedPartyp* part);
  virtual void Refresh();
  // Shows a copy of the design's section.
  virtual void OnSectionSelected(SectionAssemblytyp* design);
  SectionAssemblytyp* GetSectionCopy() const { return copy_.get(); }
  SectionAssemblytyp* GetOwnDesign() const { return design_.get(); }
  TklEntities* GetDimensionList() const { return list_.get(); }

  void HandleDesignChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklDesignCADPanel* designPanel_ = nullptr;
  std::unique_ptr<SectionAssemblytyp> design_;
  SectionTransformedPartyp* transformed_ = nullptr;
  TklSectionsPanel* sectionsPanel_ = nullptr;
  TklDimensionEditor* editor_ = nullptr;
  TklOwnedEntity<TklEntities> list_;
  std::unique_ptr<SectionAssemblytyp> copy_;
  bool showing_ = false;
};
