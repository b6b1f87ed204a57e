// The duct design manager's special parts: a lobster-back bend between the
// two selected parts and the axial copy of the selected part, both edited in
// the special design wizard before they join the design.

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "duct/KelDuctAxialCopyCommand.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelSpecialForm.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "shapes/KelLobsterPart.h"

#include <array>
#include <cstddef>
#include <memory>

namespace {

// One row per operation. Condition is looked up by name, Key and Default make the description, and
// Execute binds the method to a given manager, since the table exists before any manager does.
struct DuctSpecialEntry {
  const char* Name;
  const char* Condition;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(TklDuctDesignManager*);
};

#define KEL_DUCT_SPECIAL(Name) \
  [](TklDuctDesignManager* m) { return TklOperationMethod(m, TKL_OPERATION(TklDuctDesignManager, Name)); }

// The row order matters only to Descriptions, which is filled and read by the same index. A new
// row enlarges that array by itself through size().
const auto kDuctSpecialOperations = std::to_array<DuctSpecialEntry>({
    {"AxialCopy", "SelectActiveAndSingleSelectedAndAnyUnselected", "COPY_PARTS_AROUND_AXIS_STR",
     "Copy parts around an axis.", KEL_DUCT_SPECIAL(ExecuteAxialCopy)},
    {"CreateLobster", "canCreateLobster", "CREATE_LOBSTER_STR", "Create Lobster.",
     KEL_DUCT_SPECIAL(ExecuteCreateLobster)},
});

#undef KEL_DUCT_SPECIAL

constexpr const char* kWizardKey = "SEGMENTED_BEND_DESIGN_WIZARD_STR";
constexpr const char* kWizardDefault = "Segmented Bend Design Wizard";

struct DuctSpecialTexts {
  std::array<TklText*, kDuctSpecialOperations.size()> Descriptions{};
  TklText* Wizard = nullptr;
};

DuctSpecialTexts& SpecialTexts() {
  static DuctSpecialTexts texts;
  return texts;
}

}  // namespace

// Creates the texts once for all managers; DeclareSpecialOperations reads them for each manager.
void TklDuctDesignManager::StartSpecialModule() {
  DuctSpecialTexts& texts = SpecialTexts();
  for (std::size_t i = 0; i < kDuctSpecialOperations.size(); ++i)
    texts.Descriptions[i] =
        CurrentTextClass::CreateText(kDuctSpecialOperations[i].Key, kDuctSpecialOperations[i].Default);
  texts.Wizard = CurrentTextClass::CreateText(kWizardKey, kWizardDefault);
  TklDuctAxialCopySelectAxisCommand::StartModule();
  TSpecialForm::StartModule();
}

void TklDuctDesignManager::StopSpecialModule() {
  // Assigning an empty value sets every pointer back to null, after which the default wordings are
  // used.
  SpecialTexts() = {};
  TklDuctAxialCopySelectAxisCommand::StopModule();
}

void TklDuctDesignManager::DeclareSpecialOperations() {
  const DuctSpecialTexts& texts = SpecialTexts();
  for (std::size_t i = 0; i < kDuctSpecialOperations.size(); ++i) {
    const DuctSpecialEntry& entry = kDuctSpecialOperations[i];
    const std::string description = texts.Descriptions[i] ? texts.Descriptions[i]->GetText() : entry.Default;
    // The address of the table row identifies the operation. The table is static, so that address
    // stays valid and is distinct for each row.
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, description, entry.Execute(this),
                                                   GetConditions()->FindByName(entry.Condition)));
  }
}

void TklDuctDesignManager::CreateLobsterBetweenSelected() {
  Ductsetyp* design = GetDuctDesign();
  const TklParts& selected = GetSelectedParts();
  // A bend needs two neighbours. With more than two parts selected, the first two in selection
  // order are used.
  if (!design || selected.Count() < 2) return;
  auto bend = std::make_unique<LobsterPartyp>();
  bend->SetDuctDesign(design);
  // Part B first: setting part A builds the preview.
  bend->SetPartB(design->GetCriterion(selected.GetPart(1)->IndexInOwner()));
  bend->SetPartA(design->GetCriterion(selected.GetPart(0)->IndexInOwner()));
  const TklText* caption = SpecialTexts().Wizard;
  // The wizard takes over the bend. Any result but 1 leaves without regenerating.
  if (TSpecialForm::EditAndApply(caption ? caption->GetText() : kWizardDefault, std::move(bend)) != 1) return;
  Regenerate();
  RefreshDisplay();
}

TklCommand* TklDuctDesignManager::StartAxialCopy() {
  // Null tells the caller that no command was started, either for lack of a duct design or of a
  // selection.
  if (!GetDuctDesign() || GetSelectedParts().IsEmpty()) return nullptr;
  return RunCommand(std::make_unique<TklDuctAxialCopySelectAxisCommand>(GetSelectedParts()));
}
