/*
 * Lets the duct operations work on a parametric design by turning wrapper parts into the inner
 * duct parts they hold. The design is found by cast on each request, so GetDuctDesign and the
 * copies built on it give nil or "nothing to copy" when the design is missing or of another kind.
 * Selected wrappers are mapped in the same way, one cast for each part.
 */
#include "duct/KelParametricDesignManager.h"

#include "engine/KestDuct.h"
#include "shapes/KelParameterDuctAssembly.h"

namespace {

// The clipboard of a parametric window takes duct designs: the inner
// design, or a design of the selected wrappers' inner parts alone. A cut
// writes the selected wrappers, as every part window's does.
class ParametricInnerDuctClipboard : public TklDesignClipboard {
 public:
  explicit ParametricInnerDuctClipboard(TklParametricDuctDesignManager& manager)
      : TklDesignClipboard(manager), manager_(manager) {}

  TklResult<> CopyDesignToClipboard(TklView& view) override {
    Ductsetyp* design = manager_.GetDuctDesign();
    if (!design) return NothingToCopy();
    return design->CopyToClipboard(view);
  }

  TklResult<> CopySelectedToClipboard(TklView& view) override {
    Ductsetyp* design = manager_.GetDuctDesign();
    if (!design) return NothingToCopy();
    // Gathered here rather than through GetSelectedDuctParts, which drops parts without a section;
    // a copy takes those too.
    TklParts inner;
    const TklParts& selected = manager_.GetSelectedParts();
    for (int i = 0; i < selected.Count(); ++i)
      if (auto* wrapper = dynamic_cast<ParameterDuctyp*>(selected.GetPart(i)); wrapper && wrapper->GetDuctPart())
        inner.AddPart(wrapper->GetDuctPart());
    // The clone keeps the parts with their IDs and the links among them.
    return design->CloneKeepingOnly(inner)->CopyToClipboard(view);
  }

 private:
  TklParametricDuctDesignManager& manager_;
};

}  // namespace

TklParametricDuctDesignManager::TklParametricDuctDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklDuctDesignManager(options, std::move(clock)), selectedInner_(std::make_unique<TklParts>()) {
  // The clipboard keeps a reference to this manager and must not be used after the manager is
  // gone.
  SetClipboard(std::make_unique<ParametricInnerDuctClipboard>(*this));
}

std::unique_ptr<TklParametricDuctDesignManager> TklParametricDuctDesignManager::Make(std::uint32_t options,
                                                                                     TklMillisecondClock clock) {
  return TklOperationsObject::Create<TklParametricDuctDesignManager>(options, std::move(clock));
}

const std::type_info& TklParametricDuctDesignManager::DesignClass() const { return typeid(ParameterDuctAssemblytyp); }

ParameterDuctAssemblytyp* TklParametricDuctDesignManager::GetParametricDuctDesign() const {
  return dynamic_cast<ParameterDuctAssemblytyp*>(GetDesign());
}

Ductsetyp* TklParametricDuctDesignManager::GetDuctDesign() const {
  ParameterDuctAssemblytyp* design = GetParametricDuctDesign();
  return design ? design->GetDuctDesign() : nullptr;
}

Assemblytyp* TklParametricDuctDesignManager::GetParametricDesign() const { return GetParametricDuctDesign(); }

// Refills one member list on each call, so a reference kept from an earlier call changes with it.
// With wrappers A, B and C selected and no section in B's inner part, the list holds two parts,
// and index 1 is C's.
TklParts& TklParametricDuctDesignManager::GetSelectedDuctParts() {
  selectedInner_->Clear();
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) {
    auto* wrapper = dynamic_cast<ParameterDuctyp*>(selected.GetPart(i));
    CritereonTyp* inner = wrapper ? wrapper->GetDuctPart() : nullptr;
    if (inner && inner->HasSection()) selectedInner_->AddPart(inner);
  }
  return *selectedInner_;
}

// Asks for no section, unlike GetSelectedDuctParts, so a caller that needs one must test for it.
CritereonTyp* TklParametricDuctDesignManager::GetCurrentDuctPart() {
  auto* wrapper = dynamic_cast<ParameterDuctyp*>(SingleSelectedPart());
  return wrapper ? wrapper->GetDuctPart() : nullptr;
}

void TklParametricDuctDesignManager::WeldSelectedParts() {
  // This is the shared list itself: a call inside the loop that refilled it would change it while
  // it is walked.
  TklParts& parts = GetSelectedDuctParts();
  for (int i = 0; i < parts.Count(); ++i) parts.GetPart(i)->ShowRequestedRepresentation();
}

void TklParametricDuctDesignManager::NotifyDesignChanged() {
  // The rebuilt parts are welded as Weld All welds them, refusals told.
  if (IsWelded()) RunWeldAll();
  TklDuctDesignManager::NotifyDesignChanged();
}

