/*
 * Shows a duct part in a hosted 3D view with three section shapes on it, one for both ends and one
 * for each end, and lets one of them be current. The sections live in a small display design,
 * while sections_ and current_ only point into it. Picks in the view and the combo box meet in
 * SelectSection, which changes no shape. A new thumbnail shape or an edit in the section panel
 * goes through ApplyCurrentSection, which writes the current section to the part and then brings
 * the other sections into line. The combo box and both helper panels may be absent.
 */
#include "duct/KelPartSectionCADPanel.h"

#include "duct/KelDuctDesignManager.h"
#include "engine/KestCriterion.h"
#include "model/KestParts.h"
#include "model/KestSectionDesign.h"
#include "platform/KelPlatformTextControls.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <cmath>
#include <utility>

namespace {

// Indexed by kBothEnds, kEnd1 and kEnd2. SetPart adds them in that order, so a row of the combo
// box is also a section index.
constexpr const char* kSectionCaptions[] = {"Both-Ends", "End-1", "End-2"};

TklSignalKey DesignChangedKey(Assemblytyp* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

// A section's size, for sizing a new shape like the one it replaces.
double SizeOf(const SectionPartyp* section) {
  // Only rounded rectangle shapes have a size here. Others, and a null section, give 0, which
  // ShapeChosen has to allow for.
  const auto* shape = dynamic_cast<const RadiusRectangleSectionPartyp*>(section);
  return shape ? shape->DiagonalExtent() : 0.0;
}

std::unique_ptr<SectionPartyp> CopyOf(const SectionPartyp& section) {
  std::unique_ptr<Partyp> made = section.Create();
  made->Assign(section);
  return std::unique_ptr<SectionPartyp>(dynamic_cast<SectionPartyp*>(made.release()));
}

// The hosted view's manager: a section part picked in the view becomes the
// current section.
class TklPartSectionViewManager : public TklDuctDesignManager {
 public:
  using TklDuctDesignManager::TklDuctDesignManager;
  // Only the section shapes count as a pick. Picking the duct part itself fails the cast and
  // leaves the current section alone.
  void PartPicked(Partyp* part) override {
    if (auto* section = dynamic_cast<SectionTransformedPartyp*>(part); section && Panel) Panel->SectionPicked(section);
  }
  TklPartSectionCADPanel* Panel = nullptr;
};

}  // namespace

TklPartSectionCADPanel::TklPartSectionCADPanel(TklPlatformComponent* owner)
    : TklCADMessengerPanel(owner), display_(std::make_unique<SectionAssemblytyp>()) {
  hosted_ = TklDesignCADPanel::Create<TklDesignISOCADPanel>(this);
  auto manager = TklOperationsObject::Create<TklPartSectionViewManager>(0u);
  manager->Panel = this;
  // Kept because the unique pointer is empty after the move, and the select command is started
  // only once the view has its manager.
  TklDuctDesignManager* ducts = manager.get();
  hosted_->SetDesignManager(std::move(manager));
  // The panel frees its display design itself.
  hosted_->SetOwnsDesign(false);
  ducts->StartSingleSelectCommand(nullptr);
  // A preview: the part and its three sections whole and centred, a pixel
  // clear of the frame, with no view icons taking room beside them (the
  // designer's View menu turns the view).
  if (TklPanelCADSystem* system = hosted_->GetCADSystem()) system->SetShowIcons(false);
  hosted_->SetViewport({1, 1, 1, 1});
  hosted_->SetZoomExtentsOnResize(true);
  SetDesignPanel(hosted_);
}

TklPartSectionCADPanel::~TklPartSectionCADPanel() {
  WatchEditedSections(false);
  // The display design goes with this object's members, so the manager must let go of it first.
  if (TklDuctDesignManager* manager = HostedManager()) manager->AttachDesign(nullptr);
}

// Null when there is no hosted view or its manager is of another class. Callers test for it and
// skip the view's share of the work.
TklDuctDesignManager* TklPartSectionCADPanel::HostedManager() const {
  return hosted_ ? dynamic_cast<TklDuctDesignManager*>(hosted_->GetDesignManager()) : nullptr;
}

Assemblytyp* TklPartSectionCADPanel::DisplayDesign() const { return display_.get(); }

void TklPartSectionCADPanel::SetDesign(Assemblytyp* design) {
  design_ = design;
  if (design_) design_->ShowAllSelectedRepresentations();
}

void TklPartSectionCADPanel::SetSectionCADPanel(TklSectionCADPanel* panel) {
  // The field is changed between the two calls because each works on the panel it then holds: the
  // first unhooks the old one, the second hooks the new one. Passing null only unhooks.
  WatchEditedSections(false);
  sectionPanel_ = panel;
  WatchEditedSections(true);
}

void TklPartSectionCADPanel::WatchEditedSections(bool connect) {
  // The signal comes from the section panel's own design, so that panel must still exist when the
  // handler is disconnected.
  Assemblytyp* edited = sectionPanel_ ? sectionPanel_->GetOwnDesign() : nullptr;
  if (!edited) return;
  const TklHandler handler(this, TKL_OPERATION(TklPartSectionCADPanel, HandleEditedSectionChanged));
  if (connect) {
    edited->ConnectHandler(this, DesignChangedKey(edited), handler);
  } else {
    edited->DisconnectHandler(this, DesignChangedKey(edited), handler);
  }
}

void TklPartSectionCADPanel::SetSectionComboBox(TklPlatformComboBox* combo) {
  if (combo_) combo_->ClearEvent("OnChange");
  combo_ = combo;
  if (combo_) combo_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPartSectionCADPanel, ComboChanged)));
}

void TklPartSectionCADPanel::SetSectionsPanel(TklSectionsPanel* panel) {
  // The callback holds this object's address, so it is taken off the old panel before that panel
  // is forgotten. Otherwise a later click there could call into a freed object.
  if (sectionsPanel_) sectionsPanel_->SetOnSectionSelected(nullptr);
  sectionsPanel_ = panel;
  if (sectionsPanel_) sectionsPanel_->SetOnSectionSelected([this](SectionAssemblytyp* design) { ShapeChosen(design); });
}

void TklPartSectionCADPanel::ClearDisplay() {
  // The manager is detached before the parts are deleted, so it never holds a design whose parts
  // have gone. The pointers into the design are then cleared as well.
  if (TklDuctDesignManager* manager = HostedManager()) manager->AttachDesign(nullptr);
  display_->DeleteAll();
  sections_ = {};
  current_ = nullptr;
  if (combo_) combo_->Clear();
}

void TklPartSectionCADPanel::SetPart(CritereonTyp* part) {
  part_ = part;
  ClearDisplay();
  if (!part_) return;
  for (int i = kBothEnds; i <= kEnd2; ++i) {
    // Made empty. UpdateSections fills and places all three once they are in the design.
    auto section = std::make_unique<SectionTransformedPartyp>(nullptr, false, IdentityMatrix);
    sections_[static_cast<std::size_t>(i)] = section.get();
    display_->AddPart(std::move(section));
    if (combo_) combo_->Add(kSectionCaptions[i]);
  }
  display_->AddPart(std::make_unique<TransformedPartyp>(part_, true, IdentityMatrix));
  if (TklDuctDesignManager* manager = HostedManager()) manager->AttachDesign(display_.get());
  // A provisional choice, so that UpdateSections has a section to show and mark. The real choice
  // is made below, once the shapes are known.
  current_ = Section(kEnd1);
  UpdateSections();
  // When both ends have the same shape the panel opens on Both-Ends, so one edit serves both. When
  // they differ, or a section is missing, it opens on End-1.
  const bool sameEnds =
      Section(kEnd1)->GetSection() && Section(kEnd2)->GetSection() &&
      Section(kEnd1)->GetSection()->SameShapeAs(*Section(kEnd2)->GetSection());
  SelectSection(Section(sameEnds ? kBothEnds : kEnd1));
  Redraw();
}

void TklPartSectionCADPanel::TakeSection(SectionTransformedPartyp& part, std::unique_ptr<SectionPartyp> section) {
  // The part owns its section and frees the one it let go.
  part.SetSourceReferenced(0);
  part.SetSection(section.release());
}

void TklPartSectionCADPanel::FillSections() {
  if (!part_) return;
  // All three are read afresh from the part, so whatever the shapes held before is lost. Both-Ends
  // is stood for by the section at the middle position.
  TakeSection(*Section(kBothEnds), part_->SectionAtPosition(kMiddlePosition));
  TakeSection(*Section(kEnd1), part_->StartSection());
  TakeSection(*Section(kEnd2), part_->FinishSection());
}

void TklPartSectionCADPanel::PlaceSections() {
  if (!part_) return;
  Section(kBothEnds)->SetMatrix(part_->GetMatrixAtPosition(0, kMiddlePosition));
  // The end sections are set off from the part's ends by kExtentOffset, while the middle one sits
  // right at its position. The flag is false for the start and true for the finish.
  Section(kEnd1)->SetMatrix(part_->GetStartMatrixFacingOut().Multiply(part_->ExtentOffsetMatrix(false, kExtentOffset)));
  Section(kEnd2)->SetMatrix(part_->GetFinishMatrixFacingOut().Multiply(part_->ExtentOffsetMatrix(true, kExtentOffset)));
}

void TklPartSectionCADPanel::UpdateSections() {
  if (!part_) return;
  part_->ShowSelectedRepresentation();
  FillSections();
  PlaceSections();
  // FillSections has just replaced the section the editing panel was showing, so the panel must be
  // given the new one.
  if (sectionPanel_ && current_) sectionPanel_->ShowSection(current_->GetSection());
  RefreshView();
}

void TklPartSectionCADPanel::RefreshView() {
  TklDuctDesignManager* manager = HostedManager();
  if (!manager || !part_) return;
  manager->RegenerateDisplay();
  // Selected again after the display is regenerated and before it is pushed, so that the redrawn
  // view marks the current section.
  if (current_) {
    TklParts selected;
    selected.AddPart(current_);
    manager->SetSelectedParts(selected);
  }
  manager->PushEntitiesAndRedraw();
  ZoomExtents();
}

int TklPartSectionCADPanel::CurrentIndex() const {
  for (int i = kBothEnds; i <= kEnd2; ++i)
    if (current_ && Section(i) == current_) return i;
  return -1;
}

int TklPartSectionCADPanel::CurrentEndKind() const {
  // The part counts its ends as 1 for the start, 2 for the finish and 0 for both. No current
  // section gives 0 as well, so ApplyCurrentSection checks for that before asking.
  const int index = CurrentIndex();
  return index == kEnd1 ? 1 : index == kEnd2 ? 2 : 0;
}

void TklPartSectionCADPanel::SelectSection(SectionTransformedPartyp* section) {
  if (!section) return;
  current_ = section;
  if (TklDuctDesignManager* manager = HostedManager()) {
    TklParts selected;
    selected.AddPart(section);
    manager->SetSelectedParts(selected);
  }
  if (sectionsPanel_) {
    // Only shown: choosing the thumbnail here is no new shape.
    TklSectionsPanel::SectionSelectedHandler handler = sectionsPanel_->GetOnSectionSelected();
    // With the handler in place, merely selecting a section could run ShapeChosen and replace the
    // very shape just selected.
    sectionsPanel_->SetOnSectionSelected(nullptr);
    sectionsPanel_->SelectByPartClass(section->GetSection());
    sectionsPanel_->SetOnSectionSelected(handler);
  }
  if (combo_) combo_->SetItemIndex(CurrentIndex());
  if (sectionPanel_) sectionPanel_->ShowSection(section->GetSection());
}

void TklPartSectionCADPanel::SectionPicked(SectionTransformedPartyp* section) {
  for (int i = kBothEnds; i <= kEnd2; ++i)
    if (Section(i) == section) SelectSection(section);
}

void TklPartSectionCADPanel::ComboChanged(TklPlatformComponent*, TklPlatformEventArgs&) {
  const int index = combo_ ? combo_->ItemIndex() : -1;
  // The index is -1 when there is no combo box, and a section is null until a part is set.
  if (index < kBothEnds || index > kEnd2 || !Section(index)) return;
  SelectSection(Section(index));
  ZoomExtents();
}

void TklPartSectionCADPanel::ShapeChosen(SectionAssemblytyp* design) {
  SectionPartyp* shape = design ? design->SectionPart() : nullptr;
  if (!shape || !current_) return;
  // Copied because the section part will own and later free it, while the original stays with the
  // thumbnail's design.
  std::unique_ptr<SectionPartyp> section = CopyOf(*shape);
  if (!section) return;
  const double size = SizeOf(section.get());
  // Keeps the new shape as large as the old one: a shape with diagonal 4 replacing one with
  // diagonal 10 is scaled by 10 / 4 = 2.5. A chosen shape without a size keeps its own, since
  // dividing by 0 must be avoided.
  const double factor = std::fabs(size) <= 1e-9 ? 1.0 : SizeOf(current_->GetSection()) / size;
  section->ScaleAbout(TqmPointRec{0, 0, 0, 1}, factor);
  TakeSection(*current_, std::move(section));
  ApplyCurrentSection();
}

void TklPartSectionCADPanel::ApplyCurrentSection() {
  // Redrawing and showing the section can signal a change of the edited design, which leads back
  // here. The flag ends that loop at once.
  if (applying_ || !part_ || !current_ || !current_->GetSection()) return;
  applying_ = true;
  try {
    (void)part_->SetEndSection(CurrentEndKind(), *current_->GetSection());
    part_->SignalChanged();
    ApplySections();
    // Placed again after the write, because the part's ends may lie differently with the new
    // section.
    PlaceSections();
    RefreshView();
    if (sectionPanel_) sectionPanel_->ShowSection(current_->GetSection());
  } catch (...) {
    // Without this reset an exception would leave the flag set and all later edits would be
    // ignored.
    applying_ = false;
    throw;
  }
  applying_ = false;
}

void TklPartSectionCADPanel::ApplySections() {
  if (!part_) return;
  SectionPartyp* both = Section(kBothEnds)->GetSection();
  SectionPartyp* end1 = Section(kEnd1)->GetSection();
  SectionPartyp* end2 = Section(kEnd2)->GetSection();
  if (!both || !end1 || !end2) return;
  // Three cases. With Both-Ends current, an end of another shape gets a copy. With one end current
  // and the ends now alike, the middle takes their shape. With the ends different, the middle is
  // asked of the part again.
  if (current_ == Section(kBothEnds)) {
    for (int i : {kEnd1, kEnd2}) {
      if (!Section(i)->GetSection()->SameShapeAs(*both)) TakeSection(*Section(i), CopyOf(*both));
    }
  } else if (end1->SameShapeAs(*end2)) {
    if (!both->SameShapeAs(*end1)) TakeSection(*Section(kBothEnds), CopyOf(*end1));
  } else {
    TakeSection(*Section(kBothEnds), part_->SectionAtPosition(kMiddlePosition));
  }
  // In the order of the section indexes: middle, start at 0.0, finish at 1.0.
  const std::array<double, 3> positions{kMiddlePosition, 0.0, 1.0};
  for (int i = kBothEnds; i <= kEnd2; ++i) {
    // The section is asked for again because the pointers read above may belong to shapes that
    // TakeSection has just freed. Only rounded rectangles are fitted; other shapes stay as they
    // are.
    if (auto* shape = dynamic_cast<RadiusRectangleSectionPartyp*>(Section(i)->GetSection()))
      part_->FitSectionAtPosition(*shape, positions[static_cast<std::size_t>(i)]);
  }
}

void TklPartSectionCADPanel::HandleEditedSectionChanged(TklEventObject*, TklSIGArgs*) { ApplyCurrentSection(); }

void TklPartSectionCADPanel::ZoomExtents() {
  if (hosted_) hosted_->ZoomExtents(0);
}

void TklPartSectionCADPanel::Redraw() {
  if (hosted_) hosted_->Redraw();
}

// The turned view is not stored here. The form reads it back from this panel when its page is
// left.
void TklPartSectionCADPanel::ShowISOView() {
  if (hosted_) hosted_->ShowISOView(true);
}
void TklPartSectionCADPanel::ShowXYView() {
  if (hosted_) hosted_->ShowXYView(true);
}
void TklPartSectionCADPanel::ShowXZView() {
  if (hosted_) hosted_->ShowXZView(true);
}
void TklPartSectionCADPanel::ShowYZView() {
  if (hosted_) hosted_->ShowYZView(true);
}
