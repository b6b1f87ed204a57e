#pragma once
// Small helpers for forms that build their designed components in code: a
// named control placed in its parent at its designed bounds, and a modal
// run that releases its form however it ends.

#include "ui/KelMessengerForm.h"

// A control owned by the owner, named (unless none) and shown in the parent.
template <class Control>
Control* AddDesignedControl(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name) {
  auto* control = new Control(owner);
  if (name) control->SetName(name);
  control->SetParent(parent);
  return control;
}

template <class Control>
Control* AddDesignedControl(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name, int left,
                            int top, int width, int height) {
  Control* control = AddDesignedControl<Control>(owner, parent, name);
  control->SetBounds(left, top, width, height);
  return control;
}

// Releases the form when the scope ends, also by an exception.
class TklReleaseFormGuard {
 public:
  explicit TklReleaseFormGuard(TklPlatformForm* form) : form_(form) {}
  ~TklReleaseFormGuard() { TklMessengerForm::ReleaseForm(form_); }
  TklReleaseFormGuard(const TklReleaseFormGuard&) = delete;
  TklReleaseFormGuard& operator=(const TklReleaseFormGuard&) = delete;

 private:
  TklPlatformForm* form_;
};

// Creates the form without owner, shows it modally and releases it.
template <class Form>
int ShowModalAndRelease() {
  Form* form = TklMessengerForm::Create<Form>(nullptr);
  TklReleaseFormGuard release(form);
  return form->ShowModal();
}
