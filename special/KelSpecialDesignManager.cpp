/*
 * Adds four weld and outline operations to the part design manager, driven by one constant table.
 * StartModule makes the caption for each row; DeclareOperations then turns the rows into
 * operations bound to one manager. Running an operation calls its Execute method, which forwards
 * to a virtual method that changes the representations and regenerates the display. Captions are
 * shared by all managers, while the operations belong to a single one.
 */
#include "special/KelSpecialDesignManager.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "foundation/KelText.h"

#include <array>

namespace {

// A lambda without captures converts to a plain function pointer, so the table can be built before
// there is a manager; the manager is supplied when DeclareOperations calls Execute.
#define KEL_SPECIAL_EXECUTE(Name) \
  [](TklSpecialDesignManager* m) { return TklOperationMethod(m, TKL_OPERATION(TklSpecialDesignManager, Name)); }

struct TklSpecialOperationEntry {
  const char* Name;
  const char* Condition;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(TklSpecialDesignManager* manager);
};

const auto kSpecialOperations = std::to_array<TklSpecialOperationEntry>({
    {"WeldAll", "DesignNotEmptyAndSelectIsActive", "WELD_ALL_PARTS_STR", "Weld all parts.",
     KEL_SPECIAL_EXECUTE(ExecuteWeldAll)},
    {"WeldSelected", "SelectActiveAndAnySelected", "WELD_SELECTED_PARTS_STR", "Weld selected parts.",
     KEL_SPECIAL_EXECUTE(ExecuteWeldSelected)},
    {"OutlineAll", "DesignNotEmptyAndSelectIsActive", "OUTLINE_ALL_PARTS_STR", "Outline all parts.",
     KEL_SPECIAL_EXECUTE(ExecuteOutlineAll)},
    {"OutlineSelected", "SelectActiveAndAnySelected", "OUTLINE_SELECTED_PARTS_STR", "Outline selected parts.",
     KEL_SPECIAL_EXECUTE(ExecuteOutlineSelected)},
});

#undef KEL_SPECIAL_EXECUTE

// Runs parallel to kSpecialOperations: text i is the caption of row i. Its entries are null until
// StartModule has run and again after StopModule.
std::array<TklText*, kSpecialOperations.size()>& SpecialOperationTexts() {
  static std::array<TklText*, kSpecialOperations.size()> texts{};
  return texts;
}

}  // namespace

std::unique_ptr<TklSpecialDesignManager> TklSpecialDesignManager::Make(std::uint32_t options) {
  return TklOperationsObject::Create<TklSpecialDesignManager>(options);
}

void TklSpecialDesignManager::StartModule() {
  for (std::size_t i = 0; i < kSpecialOperations.size(); ++i)
    SpecialOperationTexts()[i] = CurrentTextClass::CreateText(kSpecialOperations[i].Key, kSpecialOperations[i].Default);
}

void TklSpecialDesignManager::StopModule() { SpecialOperationTexts() = {}; }

void TklSpecialDesignManager::OutlineAll() {
  ShowAllSelectedRepresentations();
  Regenerate();
}

void TklSpecialDesignManager::OutlineSelected() {
  ShowSelectedOfSelected();
  Regenerate();
}

void TklSpecialDesignManager::WeldAll() {
  // An explicit weld always runs to its end, whatever the last one took.
  UpdateNow();
  Regenerate();
}

void TklSpecialDesignManager::WeldSelected() {
  ShowRequestedOfSelected();
  Regenerate();
}

void TklSpecialDesignManager::NotifyDesignChanged() {
  // The two options are independent, and the base class is told of the change even when both are
  // off.
  if (UpdatesOnChange()) TimedUpdate();
  if (ZoomsOnChange()) NotifyDesignModified();
  TklPartDesignManager::NotifyDesignChanged();
}

void TklSpecialDesignManager::DeclareOperations() {
  TklPartDesignManager::DeclareOperations();
  for (std::size_t i = 0; i < kSpecialOperations.size(); ++i) {
    const TklSpecialOperationEntry& entry = kSpecialOperations[i];
    const TklText* text = SpecialOperationTexts()[i];
    // The row's address serves as the operation's key, which works because the table is static and
    // its rows never move. A null text falls back to the row's English wording. Both the
    // operations and the conditions table must exist by now, as they are used unchecked.
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, text ? text->GetText() : entry.Default,
                                                   entry.Execute(this),
                                                   GetConditions()->FindByName(entry.Condition)));
  }
}
