#pragma once
// The docked dialogs of point selection and the snaps: "Select Point" (plain
// and relative), the layout point dialog, "Select Center Line Object Point",
// "Select Node" and "Select Face". Each is a strip of labelled controls on a
// "DialogPanel" without bevel; the commands find the controls by name.
//
// Windowed: only windowed files include this header.

#include "foundation/KelVector.h"
#include "ui/KelDialogForm.h"

class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformPanel;
class TklVectorPropertyEdit;

class TklPointDialogForm : public TklDialogForm {
 public:
  // The height of "DialogPanel", plus the extra of the dialog.
  int DialogHeight() const override;
  // The point edit's vector as a point (w = 1); the origin without one.
  virtual TqmPointRec GetDialogPoint() const;
  // The point edit shows the point's X, Y and Z.
  virtual void SetDialogPoint(const TqmPointRec& point);

  TklPlatformPanel* DialogPanel() const { return panel_; }
  TklVectorPropertyEdit* PointEdit() const { return pointEdit_; }
  // The named control of the dialog, as the class; none when absent.
  template <class T>
  T* Control(const char* name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  // Module start-up: the dialogs as translatable frame classes.
  static void StartModule();

 protected:
  TklPointDialogForm(TklPlatformComponent* owner, const char* caption, int panelHeight, int extraHeight);
  void AddLabel(const char* name, const char* caption, int left, int top);
  TklPlatformComboBox* AddCombo(const char* name, int left, int top, int width);
  // A label and, right of it, a combo box.
  TklPlatformComboBox* AddLabelledCombo(const char* label, const char* caption, const char* name, int left, int top);
  // "Object:" with "PartComboBox", and the named combo below it.
  void AddObjectRows(const char* label, const char* caption, const char* name);
  TklFloatPropertyEdit* AddFloatEdit(const char* name, int left, int top, int width);
  TklVectorPropertyEdit* AddPointEdit(int left, int top, int width, bool twoDimensions);
  // The "DatumLabel" and "DatumComboBox" with "Absolute" and "Relative".
  void AddDatumControls(int left, int top);
  // The "Static Plane:", "Active Plane:" and "Point:" row.
  void AddPlaneAndPointRow();
  // Where the control right of the named one starts: its designed place,
  // or after the named label's text or control when that reaches further (a
  // field over a label cuts its text).
  int LeftAfter(const char* name, int designed) const;

 private:
  TklPlatformPanel* panel_ = nullptr;
  TklVectorPropertyEdit* pointEdit_ = nullptr;
  int extraHeight_ = 0;
};

// A command's docked dialog: made translated, with no owner, and freed with
// the disposer, the command that shows it.
template <class Dialog>
Dialog* MakeCommandDialog(TklObject* disposer) {
  Dialog* dialog = TklMessengerFrame::Create<Dialog>(nullptr);
  dialog->SetDisposer(disposer);
  return dialog;
}

class TSelectPointDialogForm : public TklPointDialogForm {
 public:
  explicit TSelectPointDialogForm(TklPlatformComponent* owner);
  // Also writes the point's X into "PlaneEdit".
  void SetDialogPoint(const TqmPointRec& point) override;

 protected:
  TSelectPointDialogForm(TklPlatformComponent* owner, int panelHeight);
};

class TSelectRelativePointDialogForm : public TSelectPointDialogForm {
 public:
  explicit TSelectRelativePointDialogForm(TklPlatformComponent* owner);
};

class TLayoutRelativePointDialogForm : public TklPointDialogForm {
 public:
  explicit TLayoutRelativePointDialogForm(TklPlatformComponent* owner);
};

class TSelectCentreLinePointDialogForm : public TklPointDialogForm {
 public:
  explicit TSelectCentreLinePointDialogForm(TklPlatformComponent* owner);
};

class TSelectNodeDialogForm : public TklPointDialogForm {
 public:
  explicit TSelectNodeDialogForm(TklPlatformComponent* owner);
};

class TSelectFaceDialogForm : public TklPointDialogForm {
 public:
  explicit TSelectFaceDialogForm(TklPlatformComponent* owner);
};
