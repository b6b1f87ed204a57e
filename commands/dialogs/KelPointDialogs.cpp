/*
 * Builds the docked strips in which points, nodes and faces are selected. The base form makes a
 * panel, and its helpers put named controls on it; the constructors of the derived forms call them
 * from left to right, because LeftAfter places a control by looking up an earlier one by name.
 * Commands later find the controls by the same names, so a renamed control breaks both uses. The
 * dialog's point lives in the point edit, which GetDialogPoint and SetDialogPoint read and write.
 * StartModule makes the forms known to the translation manager.
 */
#include "commands/dialogs/KelPointDialogs.h"

#include "commands/selection/KelSelect3DPoint.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformSystemColors.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>

namespace {

// Rows of the strip: controls 21 high, labels 16 high beside them.
constexpr int kFirstRow = 2;
// With controls 21 high the first row ends at 23 and the second at 49, inside the panel heights of
// 25 and of 50 or 53 used below.
constexpr int kSecondRow = 28;
// Centres a label of 16 beside a control of 21: 3 above it and 2 below.
constexpr int kLabelDrop = 3;
// The least room after a label's text, and between a field and the next
// label.
constexpr int kPointLabelGap = 4;
// Wider than the gap after a label, so that a label reads as part of the field on its right.
constexpr int kPointRowGap = 8;

}  // namespace

// The form is taller than its panel by extraHeight: 50 and 2 give a form of 52. The panel is made
// here because the helpers that derived constructors call need it as the parent.
TklPointDialogForm::TklPointDialogForm(TklPlatformComponent* owner, const char* caption, int panelHeight,
                                       int extraHeight)
    : TklDialogForm(owner), extraHeight_(extraHeight) {
  SetCaption(caption);
  SetBounds(0, 0, 640, panelHeight + extraHeight);
  panel_ = new TklPlatformPanel(this);
  panel_->SetName("DialogPanel");
  panel_->SetParent(this);
  panel_->SetBounds(0, 0, 640, panelHeight);
  panel_->SetAlign(TklAlign::Top);
  panel_->SetBevelOuter(TklPanelBevel::None);
}

// Uses the panel's present height, not the one passed to the constructor, so a resized panel is
// taken into account.
int TklPointDialogForm::DialogHeight() const { return panel_->Height() + extraHeight_; }

TqmPointRec TklPointDialogForm::GetDialogPoint() const {
  // A dialog without a point edit, such as the node and face dialogs, answers with the origin; a
  // caller cannot tell this from a real point at 0, 0, 0.
  if (!pointEdit_) return TqmPointRec().Make(0, 0, 0);
  const TqmVectorRec vector = pointEdit_->GetVector();
  return TqmPointRec().Make(vector.X, vector.Y, vector.Z);
}

void TklPointDialogForm::SetDialogPoint(const TqmPointRec& point) {
  // Without a point edit the point is dropped silently.
  if (pointEdit_) pointEdit_->SetVector(TqmVectorRec().Make(point.X, point.Y, point.Z));
}

// The caller passes the top of the row; the drop is added here and must not be included in it.
void TklPointDialogForm::AddLabel(const char* name, const char* caption, int left, int top) {
  auto* label = new TklPlatformLabel(this);
  label->SetName(name);
  label->SetParent(panel_);
  label->SetBounds(left, top + kLabelDrop, 70, 16);
  label->SetCaption(caption);
}

TklPlatformComboBox* TklPointDialogForm::AddCombo(const char* name, int left, int top, int width) {
  auto* combo = new TklPlatformComboBox(this);
  combo->SetName(name);
  combo->SetParent(panel_);
  // A drop-down list lets the user pick an item but not type one, so the text is one of the items.
  combo->SetStyle(TklComboBoxStyle::DropDownList);
  combo->SetBounds(left, top, width, 21);
  return combo;
}

TklPlatformComboBox* TklPointDialogForm::AddLabelledCombo(const char* label, const char* caption, const char* name,
                                                          int left, int top) {
  AddLabel(label, caption, left, top);
  // The designed place is 72 right of the label's start: a label at 4 puts the combo at 76, or
  // further right if the label's width needs it.
  return AddCombo(name, LeftAfter(label, left + 72), top, 160);
}

// The object row is the same for both callers; the arguments describe the second row.
void TklPointDialogForm::AddObjectRows(const char* label, const char* caption, const char* name) {
  AddLabelledCombo("ObjectLabel", "Object:", "PartComboBox", 4, kFirstRow);
  AddLabelledCombo(label, caption, name, 4, kSecondRow);
}

TklFloatPropertyEdit* TklPointDialogForm::AddFloatEdit(const char* name, int left, int top, int width) {
  auto* edit = new TklFloatPropertyEdit(this);
  edit->SetName(name);
  edit->SetParent(panel_);
  edit->SetBounds(left, top, width, 21);
  return edit;
}

TklVectorPropertyEdit* TklPointDialogForm::AddPointEdit(int left, int top, int width, bool twoDimensions) {
  // Kept in pointEdit_ for GetDialogPoint and SetDialogPoint. A second call would redirect both to
  // the newer edit, so a dialog adds one point edit at most.
  pointEdit_ = new TklVectorPropertyEdit(this);
  pointEdit_->SetName("PointEdit");
  pointEdit_->SetParent(panel_);
  pointEdit_->SetBounds(left, top, width, 21);
  pointEdit_->SetdimensionsOption(twoDimensions ? TklVectorDimensionOption::pp2D : TklVectorDimensionOption::pp3D);
  return pointEdit_;
}

void TklPointDialogForm::AddDatumControls(int left, int top) {
  AddLabel("DatumLabel", "Datum:", left, top);
  TklPlatformComboBox* datum = AddCombo("DatumComboBox", LeftAfter("DatumLabel", left + 72), top, 90);
  // Item 0 is Absolute and item 1 Relative; code that reads the index depends on this order. The
  // datum starts as absolute.
  datum->Add(TklPointSelectionTexts::Text(TklPointText::Absolute));
  datum->Add(TklPointSelectionTexts::Text(TklPointText::Relative));
  datum->SetItemIndex(0);
}

void TklPointDialogForm::AddPlaneAndPointRow() {
  AddLabel("StaticPlaneLabel", "Static Plane:", 4, kFirstRow);
  AddFloatEdit("PlaneEdit", LeftAfter("StaticPlaneLabel", 76), kFirstRow, 80);
  AddLabel("ActivePlaneLabel", "Active Plane:", LeftAfter("PlaneEdit", 164), kFirstRow);
  TklPlatformComboBox* plane = AddCombo("ActivePlaneComboBox", LeftAfter("ActivePlaneLabel", 236), kFirstRow, 60);
  // The index stands for the plane: 0 is XY, 1 is XZ and 2 is YZ, with XY chosen at the start.
  for (const char* item : {"XY", "XZ", "YZ"}) plane->Add(item);
  plane->SetItemIndex(0);
  AddLabel("PointLabel", "Point:", LeftAfter("ActivePlaneComboBox", 304), kFirstRow);
  AddPointEdit(LeftAfter("PointLabel", 376), kFirstRow, 220, false);
}

// Gives the designed place unless the control before it reaches further. A field at 76, 80 wide,
// ends at 156, and the gap of 8 gives 164; pushed to 90 it gives 178, which wins over a designed
// 164. An unknown name gives the designed place, so a misspelt one goes unnoticed.
int TklPointDialogForm::LeftAfter(const char* name, int designed) const {
  const auto* before = Control<TklPlatformControl>(name);
  if (!before) return designed;
  const int gap = dynamic_cast<const TklPlatformLabel*>(before) ? kPointLabelGap : kPointRowGap;
  return std::max(designed, before->Left() + before->Width() + gap);
}

TSelectPointDialogForm::TSelectPointDialogForm(TklPlatformComponent* owner) : TSelectPointDialogForm(owner, 25) {}

// The height is a parameter so that a derived form can make room for more rows: 25 holds one row,
// 53 holds two.
TSelectPointDialogForm::TSelectPointDialogForm(TklPlatformComponent* owner, int panelHeight)
    : TklPointDialogForm(owner, "Select Point", panelHeight, 0) {
  AddPlaneAndPointRow();
}

void TSelectPointDialogForm::SetDialogPoint(const TqmPointRec& point) {
  TklPointDialogForm::SetDialogPoint(point);
  // The plane edit follows the point's X: the point (5, 2, 3) shows 5 there.
  if (auto* plane = Control<TklFloatPropertyEdit>("PlaneEdit")) plane->SetValue(point.X);
}

TSelectRelativePointDialogForm::TSelectRelativePointDialogForm(TklPlatformComponent* owner)
    : TSelectPointDialogForm(owner, 53) {
  // The base constructor has already filled the first row, so the datum controls go into the
  // second.
  AddDatumControls(4, kSecondRow);
}

// Built on the plain point form, not on TSelectPointDialogForm, so it has no plane controls. Its
// point edit works in two dimensions, and the turn angle and its increment fill the second row.
TLayoutRelativePointDialogForm::TLayoutRelativePointDialogForm(TklPlatformComponent* owner)
    : TklPointDialogForm(owner, "Select Point", 53, 0) {
  AddLabel("PointLabel", "Point:", 4, kFirstRow);
  AddPointEdit(LeftAfter("PointLabel", 76), kFirstRow, 160, true);
  AddDatumControls(LeftAfter("PointEdit", 244), kFirstRow);
  AddLabel("AngleLabel", "Angle", 4, kSecondRow);
  AddFloatEdit("AngleEdit", LeftAfter("AngleLabel", 76), kSecondRow, 80);
  AddLabel("IncrementLabel", "Increment", LeftAfter("AngleEdit", 164), kSecondRow);
  AddFloatEdit("IncrementEdit", LeftAfter("IncrementLabel", 236), kSecondRow, 80);
  int left = 324;
  // The buttons stand at 324 and 352, each 24 wide with 4 between them. The layout move command
  // looks them up by these names to attach its turn handlers.
  for (const auto& [name, caption] : {std::pair{"AntiClockButton", "<"}, std::pair{"ClockButton", ">"}}) {
    auto* button = new TklPlatformButton(this);
    button->SetName(name);
    button->SetParent(DialogPanel());
    button->SetBounds(left, kSecondRow, 24, 21);
    button->SetCaption(caption);
    left += 28;
  }
}

TSelectCentreLinePointDialogForm::TSelectCentreLinePointDialogForm(TklPlatformComponent* owner)
    : TklPointDialogForm(owner, "Select Center Line Object Point", 50, 2) {
  AddLabelledCombo("ObjectLabel", "Object:", "PartComboBox", 4, kFirstRow);
  AddLabelledCombo("NodeLabel", "Node:", "NodeComboBox", 244, kFirstRow);
  AddLabel("Distance1Label", "End1:", 4, kSecondRow);
  AddFloatEdit("Distance1Edit", 76, kSecondRow, 80);
  AddLabel("Distance2Label", "End2:", 164, kSecondRow);
  AddFloatEdit("Distance2Edit", 236, kSecondRow, 80);
  AddLabel("PointLabel", "Point:", 324, kSecondRow);
  TklVectorPropertyEdit* point = AddPointEdit(396, kSecondRow, 200, false);
  // The point is shown but not typed; the edits on this row that take input are the two distances.
  point->SetReadOnly(true);
  point->SetColor(TklPlatformSystemColors::ButtonFace());
  // By design the node combo starts at 316 and is 160 wide, so it ends at 476 and the datum label
  // follows after 8.
  AddDatumControls(484, kFirstRow);
}

TSelectNodeDialogForm::TSelectNodeDialogForm(TklPlatformComponent* owner)
    : TklPointDialogForm(owner, "Select Node", 50, 2) {
  AddObjectRows("NodeLabel", "Node:", "NodeComboBox");
}

TSelectFaceDialogForm::TSelectFaceDialogForm(TklPlatformComponent* owner)
    : TklPointDialogForm(owner, "Select Face", 50, 2) {
  AddObjectRows("FaceLabel", "Face:", "FaceComboBox");
}

void TklPointSelectionTexts::RegisterDialogs() { TklPointDialogForm::StartModule(); }

// May run more than once: a class that the manager already knows is not registered again. Without
// a manager nothing is registered, and a later call can still do it.
void TklPointDialogForm::StartModule() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (!manager) return;
  if (!manager->FindDialogForClass(typeid(TSelectPointDialogForm))) manager->RegisterFrameClass<TSelectPointDialogForm>();
  if (!manager->FindDialogForClass(typeid(TSelectRelativePointDialogForm)))
    manager->RegisterFrameClass<TSelectRelativePointDialogForm>();
  if (!manager->FindDialogForClass(typeid(TLayoutRelativePointDialogForm)))
    manager->RegisterFrameClass<TLayoutRelativePointDialogForm>();
  if (!manager->FindDialogForClass(typeid(TSelectCentreLinePointDialogForm)))
    manager->RegisterFrameClass<TSelectCentreLinePointDialogForm>();
  if (!manager->FindDialogForClass(typeid(TSelectNodeDialogForm))) manager->RegisterFrameClass<TSelectNodeDialogForm>();
  if (!manager->FindDialogForClass(typeid(TSelectFaceDialogForm))) manager->RegisterFrameClass<TSelectFaceDialogForm>();
}
