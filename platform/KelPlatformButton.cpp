/*
 * Wraps a QPushButton so that a person's click and a call of Click take the same path. Only the
 * person's click passes through RunFromEventLoop.
 */
#include "platform/KelPlatformButton.h"

#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include <QPushButton>

TklPlatformButton::TklPlatformButton(TklPlatformComponent* owner) : TklPlatformControl(owner, new QPushButton) {
  DeclareEvent("OnClick");
  // In a dialog, Qt makes a focused auto-default button the default one; with this off, SetDefault
  // alone decides.
  Button()->setAutoDefault(false);
  QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { RunFromEventLoop([this] { Click(); }); });
}

QPushButton* TklPlatformButton::Button() const { return static_cast<QPushButton*>(Widget()); }

std::string TklPlatformButton::Caption() const { return ToStd(Button()->text()); }

void TklPlatformButton::SetCaption(const std::string& caption) { Button()->setText(ToQt(caption)); }

void TklPlatformButton::SetDefault(bool value) {
  default_ = value;
  Button()->setDefault(value);
}

void TklPlatformButton::Click() {
  // Set before OnClick runs, so a handler sees the result and can still replace it.
  if (TklPlatformForm* form = ParentForm(); form && modalResult_ != ModalResultNone) form->SetModalResult(modalResult_);
  FireEvent("OnClick");
}
