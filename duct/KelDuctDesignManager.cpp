#include "duct/KelDuctDesignManager.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"

#include <array>

namespace {

#define KEL_DUCT_EXECUTE(Name) \
  [](TklDuctDesignManager* m) { return TklOperationMethod(m, TKL_OPERATION(TklDuctDesignManager, Name)); }

struct TklDuctOperationEntry {
  const char* Name;
  const char* Condition;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(TklDuctDesignManager* manager);
};

const std::array<TklDuctOperationEntry, 4> kDuctOperations{{
    {"WeldAll", "DesignNotEmptyAndSelectIsActive", "WELD_ALL_PARTS_STR", "Weld all parts.",
     KEL_DUCT_EXECUTE(ExecuteWeldAll)},
    {"WeldSelected", "SelectActiveAndAnySelected", "WELD_SELECTED_PARTS_STR", "Weld selected parts.",
     KEL_DUCT_EXECUTE(ExecuteWeldSelected)},
    {"OutlineAll", "DesignNotEmptyAndSelectIsActive", "OUTLINE_ALL_PARTS_STR", "Outline all parts.",
     KEL_DUCT_EXECUTE(ExecuteOutlineAll)},
    {"OutlineSelected", "SelectActiveAndAnySelected", "OUTLINE_SELECTED_PARTS_STR", "Outline selected parts.",
     KEL_DUCT_EXECUTE(ExecuteOutlineSelected)},
}};

struct TklDuctManagerTexts {
  std::array<TklText*, kDuctOperations.size()> Descriptions{};
  TklText* Refused = nullptr;
};

TklDuctManagerTexts& DuctManagerTexts() {
  static TklDuctManagerTexts texts;
  return texts;
}

TklCondition* ConditionNamed(const TklConditions& conditions, const std::string& name) {
  for (int i = 0; i < conditions.Count(); ++i)
    if (conditions.GetCondition(i)->Name() == name) return conditions.GetCondition(i);
  return nullptr;
}

}  // namespace

TklDuctDesignManager::TklDuctDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklPartDesignManager(options, std::move(clock)) {}

std::unique_ptr<TklDuctDesignManager> TklDuctDesignManager::Make(std::uint32_t options, TklMillisecondClock clock) {
  return TklOperationsObject::Create<TklDuctDesignManager>(options, std::move(clock));
}

void TklDuctDesignManager::StartModule() {
  TklDuctManagerTexts& texts = DuctManagerTexts();
  for (std::size_t i = 0; i < kDuctOperations.size(); ++i)
    texts.Descriptions[i] = CurrentTextClass::CreateText(kDuctOperations[i].Key, kDuctOperations[i].Default);
  texts.Refused = CurrentTextClass::CreateText("WELD_REFUSED_PARTS_STR", "These parts were not welded:");
}

void TklDuctDesignManager::StopModule() { DuctManagerTexts() = {}; }

const std::type_info& TklDuctDesignManager::DesignClass() const { return typeid(Ductsetyp); }

Ductsetyp* TklDuctDesignManager::GetDuctDesign() const { return dynamic_cast<Ductsetyp*>(GetDesign()); }

void TklDuctDesignManager::RefreshRepresentations() {
  if (Ductsetyp* design = GetDuctDesign()) design->ShowRepresentationOfAll(DuctPartyp::kSolid);
}

void TklDuctDesignManager::RunWeldAll() {
  // An explicit weld always runs to its end, whatever the last one took.
  UpdateNow();
  Regenerate();
  ReportRefusedParts();
}

void TklDuctDesignManager::WeldOnOpen() {
  if (ProcessDesignOnChildWindow()) BeforeEdit();
}

void TklDuctDesignManager::WeldSelectedParts() {
  if (!GetDuctDesign()) return;
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) {
    auto* part = dynamic_cast<CritereonTyp*>(selected.GetPart(i));
    if (part && part->HasSection()) part->ShowRequestedRepresentation();
  }
}

void TklDuctDesignManager::OutlineDesign() {
  if (Ductsetyp* design = GetDuctDesign()) design->ShowAllSelectedRepresentations();
}

void TklDuctDesignManager::OutlineSelectedParts() {
  if (!GetDuctDesign()) return;
  TklParts parts;
  CollectSelectedParts(parts);
  for (int i = 0; i < parts.Count(); ++i) parts.GetPart(i)->ShowSelectedRepresentation();
}

std::string TklDuctDesignManager::RefusedPartsText() const {
  const Ductsetyp* design = GetDuctDesign();
  if (!design || design->RefusedParts().empty()) return {};
  const TklText* heading = DuctManagerTexts().Refused;
  std::string text = heading ? heading->GetText() : "These parts were not welded:";
  for (const TklRefusedPart& part : design->RefusedParts())
    text += "\n" + std::to_string(part.PartID) + ": " + part.Reason;
  return text;
}

void TklDuctDesignManager::ReportRefusedParts() {
  const std::string text = RefusedPartsText();
  if (!text.empty()) ShowManagerMessage(text, true);
}

void TklDuctDesignManager::ExecuteWeldSelected(TklOperation*) {
  WeldSelectedParts();
  Regenerate();
  ReportRefusedParts();
}

void TklDuctDesignManager::ExecuteOutlineAll(TklOperation*) {
  OutlineDesign();
  Regenerate();
}

void TklDuctDesignManager::ExecuteOutlineSelected(TklOperation*) {
  OutlineSelectedParts();
  Regenerate();
}

void TklDuctDesignManager::DeclareOperations() {
  TklPartDesignManager::DeclareOperations();
  const TklDuctManagerTexts& texts = DuctManagerTexts();
  for (std::size_t i = 0; i < kDuctOperations.size(); ++i) {
    const TklDuctOperationEntry& entry = kDuctOperations[i];
    const std::string description = texts.Descriptions[i] ? texts.Descriptions[i]->GetText() : entry.Default;
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, description,
                                                   entry.Execute(this),
                                                   ConditionNamed(*GetConditions(), entry.Condition)));
  }
}
