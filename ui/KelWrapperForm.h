#pragma once
// A messenger form that hosts one control, typically a frame, and shows the
// frame's main menu as its own, so that a frame can be shown like a form.

#include "ui/KelMessengerForm.h"

class TklWrapperForm : public TklMessengerForm {
 public:
  explicit TklWrapperForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {}
  TklPlatformControl* Client() const { return client_; }
  // Takes the old client out; the new one (not owned) fills the form, which
  // takes its size and the first main menu it owns.
  void SetClient(TklPlatformControl* control);

 private:
  TklPlatformControl* client_ = nullptr;
};
