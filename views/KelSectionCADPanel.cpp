/*
 * Shows one section in a design panel of its own. The panel's design holds a single transformed
 * part, and choosing a section swaps the section inside that part instead of replacing the design.
 * A choice is cloned into copy_, then ShowSection attaches the design, regenerates it and selects
 * the collected dimensions in list_. A change signal from the design leads back through Refresh to
 * ShowSection, with showing_ stopping the handler from re-entering itself.
 */
#include "views/KelSectionCADPanel.h"

#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "model/KestSectionDesign.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelSectionsPanel.h"

TklSectionCADPanel::TklSectionCADPanel(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), design_(std::make_unique<SectionAssemblytyp>()), list_(TklEntities::Create()) {
  design_->ConnectHandler(this, TklSignalKey(design_.get(), TKL_OPERATION(TklEventObject, SignalChanged)),
                          TklHandler(this, TKL_OPERATION(TklSectionCADPanel, HandleDesignChanged)));
  auto part = std::make_unique<SectionTransformedPartyp>(nullptr, true, IdentityMatrix);
  // Set before the part is added, because the change handler is already connected and reads the
  // current section through this pointer. designPanel_ is still null at that point, so ShowSection
  // returns without doing anything.
  transformed_ = part.get();
  design_->AddPartAndSignal(std::move(part));
  designPanel_ = TklDesignCADPanel::Create(this);
  auto manager = TklPartDesignManager::CreateFor(nullptr, 0);
  TklPartDesignManager* partManager = manager.get();
  designPanel_->SetDesignManager(std::move(manager));
  // The panel shows its own design, which it frees itself.
  designPanel_->SetOwnsDesign(false);
  partManager->StartSingleSelectCommand(nullptr);
  // The section alone, whole and centred at any size of the page.
  designPanel_->SetViewport({1, 1, 1, 1});
  if (TklPanelCADSystem* system = designPanel_->GetCADSystem()) system->SetShowIcons(false);
  designPanel_->SetZoomExtentsOnResize(true);
  designPanel_->ShowXYView(true);
  designPanel_->ZoomExtents(0);
  designPanel_->SetParent(this);
  designPanel_->SetAlign(TklAlign::Client);
}

TklSectionCADPanel::~TklSectionCADPanel() {
  // The handler is disconnected first, so no change signalled during the teardown can start a
  // refresh.
  design_->DisconnectTarget(this);
  if (TklDesignManager* manager = designPanel_ ? designPanel_->GetDesignManager() : nullptr) {
    // The manager lets go of the list and the design here, because both are members of this panel
    // and end with it.
    manager->SetSelectedEntities(nullptr);
    manager->AttachDesign(nullptr);
  }
  list_->Clear();
}

void TklSectionCADPanel::SetSectionsPanel(TklSectionsPanel* panel) {
  sectionsPanel_ = panel;
  // The callback captures this panel, so it must not be called after the panel is gone.
  if (panel) panel->SetOnSectionSelected([this](SectionAssemblytyp* design) { OnSectionSelected(design); });
}

void TklSectionCADPanel::SetDimensionEditor(TklDimensionEditor* editor) {
  editor_ = editor;
  if (designPanel_) designPanel_->SetDimensionEditor(editor);
}

SectionPartyp* TklSectionCADPanel::CurrentSection() const { return transformed_->GetSection(); }

void TklSectionCADPanel::OnSectionSelected(SectionAssemblytyp* design) {
  if (!design) return;
  std::unique_ptr<Assemblytyp> clone = design->CreateClone();
  // The type is checked while clone still owns the object, so a clone of another type is freed on
  // return and the section shown stays as it was.
  auto* copy = dynamic_cast<SectionAssemblytyp*>(clone.get());
  if (!copy) return;
  clone.release();
  // The shown part lets go of the old copy's section before it goes.
  ShowSection(copy->SectionPart());
  copy_.reset(copy);
}

void TklSectionCADPanel::ShowSection(SectionPartyp* section) {
  TklDesignManager* manager = designPanel_ ? designPanel_->GetDesignManager() : nullptr;
  if (!manager) return;
  transformed_->SetSection(section);
  // The old selection is dropped before list_, which it was set from, is emptied and refilled
  // below.
  manager->SetSelectedEntities(nullptr);
  manager->AttachDesign(design_.get());
  manager->Regenerate();
  manager->SetSelectableEntities(nullptr);
  // The dimensions are collected afresh after each regeneration, so the list holds none left from
  // the section shown before.
  list_->Clear();
  if (TklEntities* displayed = manager->GetDisplayedEntities()) {
    displayed->CollectOfClasses({TklClassRef::Of<TklDimensionEntity>(), TklClassRef::Of<TklEntities>()}, *list_,
                                nullptr);
  }
  // The section's dimensions are selected, ready for the dimension editor.
  manager->SetSelectedEntities(list_.get());
  manager->PushEntitiesAndRedraw();
  designPanel_->ZoomExtents(0);
}

void TklSectionCADPanel::ZoomAndRedraw() {
  if (!designPanel_) return;
  designPanel_->ZoomExtents(0);
  designPanel_->Redraw();
}

void TklSectionCADPanel::SelectMatchingThumbnail(SectionTransformedPartyp* part) {
  // Selecting the thumbnail also runs the sections panel's callback, so a match puts a new copy of
  // the thumbnail's section on show.
  if (sectionsPanel_ && part) sectionsPanel_->SelectByPartClass(part->GetSection());
}

void TklSectionCADPanel::Refresh() { ShowSection(CurrentSection()); }

void TklSectionCADPanel::HandleDesignChanged(TklEventObject*, TklSIGArgs*) {
  // Showing the section may itself report a change of the design.
  if (showing_) return;
  // The flag is set only here. A change signalled while ShowSection was called directly can still
  // enter once, but not a second time from within.
  showing_ = true;
  try {
    Refresh();
  } catch (...) {
    // Cleared on failure too; otherwise later changes would be ignored for good.
    showing_ = false;
    throw;
  }
  showing_ = false;
}
