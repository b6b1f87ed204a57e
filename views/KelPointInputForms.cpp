/*
 * Builds three docked input forms from labels, edits and combo boxes at fixed positions and
 * registers them with the translation manager. In the coordinate form, accept events from the
 * three edits all reach one method, which hands the form and its current point to a stored
 * handler. The active part form reuses that layout through a protected constructor, with a greater
 * width and a length edit added on the right.
 */
#include "views/KelPointInputForms.h"

#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

namespace {

constexpr int kRow = 2;

template <class Form>
void RegisterForm(TklTranslationManager& manager) {
  // A form the manager already finds a dialog for is not registered again.
  if (!manager.FindDialogForClass(typeid(Form))) manager.RegisterFrameClass<Form>();
}

}  // namespace

TXYZInputForm::TXYZInputForm(TklPlatformComponent* owner) : TXYZInputForm(owner, 675) {}

TXYZInputForm::TXYZInputForm(TklPlatformComponent* owner, int width)
    : TklPointDialogForm(owner, "Select Point", 25, 0) {
  SetBounds(0, 0, width, 86);
  AddLabel("XYZLabel", "Xyz:", 4, kRow);
  // The edits are 80 wide and 84 apart, at 76, 160 and 244. left ends at 328, so the label comes
  // at 336 and the point edit spans 408 to 628.
  int left = 76;
  for (const char* name : {"XEdit", "YEdit", "ZEdit"}) {
    AddFloatEdit(name, left, kRow, 80)->SetOnAccept(TklPlatformEvent(this, TKL_OPERATION(TXYZInputForm, EditAccept)));
    left += 84;
  }
  AddLabel("PointLabel", "Point:", left + 8, kRow);
  AddPointEdit(left + 80, kRow, 220, false);
}

TklFloatPropertyEdit* TXYZInputForm::XEdit() const { return Control<TklFloatPropertyEdit>("XEdit"); }
TklFloatPropertyEdit* TXYZInputForm::YEdit() const { return Control<TklFloatPropertyEdit>("YEdit"); }
TklFloatPropertyEdit* TXYZInputForm::ZEdit() const { return Control<TklFloatPropertyEdit>("ZEdit"); }

void TXYZInputForm::SetDialogPoint(const TqmPointRec& point) {
  XEdit()->SetValue(point.X);
  YEdit()->SetValue(point.Y);
  ZEdit()->SetValue(point.Z);
  TklPointDialogForm::SetDialogPoint(point);
}

void TXYZInputForm::EditAccept(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (acceptHandler_) acceptHandler_(*this, GetDialogPoint());
}

TXYZActivePartForm::TXYZActivePartForm(TklPlatformComponent* owner) : TXYZInputForm(owner, 723) {
  // The inherited controls end at 628, and the length edit ends at 720, inside the form's width of
  // 723.
  AddLabel("LengthLabel", "Length:", 640, kRow);
  auto* length = new TklPropertyEdit(this);
  length->SetName("LengthEdit");
  length->SetParent(DialogPanel());
  length->SetBounds(680, kRow, 40, 21);
}

TParametricDialogForm::TParametricDialogForm(TklPlatformComponent* owner)
    : TklPointDialogForm(owner, "Parametric Input", 25, 0) {
  SetBounds(0, 0, 584, 53);
  AddLabelledCombo("GroupLabel", "Group:", "GroupComboBox", 4, kRow);
  AddLabelledCombo("DimensionLabel", "Dimension:", "DimensionComboBox", 244, kRow);
  AddLabel("ValueLabel", "Value:", 484, kRow);
  auto* value = new TklPropertyEdit(this);
  value->SetName("ObjectEdit");
  value->SetParent(DialogPanel());
  value->SetBounds(520, kRow, 60, 21);
}

void TXYZInputForm::StartModule() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (!manager) return;
  RegisterForm<TXYZInputForm>(*manager);
  RegisterForm<TXYZActivePartForm>(*manager);
  RegisterForm<TParametricDialogForm>(*manager);
}
