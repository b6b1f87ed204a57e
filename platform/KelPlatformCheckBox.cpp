/*
 * Puts check boxes and radio buttons over Qt's buttons and keeps showing a state apart from
 * running OnClick. ShowChecked only changes what is seen; SetChecked adds the event when the value
 * is new. A person's click comes through Qt's clicked signal and runs Click alone.
 */
#include "platform/KelPlatformCheckBox.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

TklPlatformCheckBox::TklPlatformCheckBox(TklPlatformComponent* owner) : TklPlatformCheckBox(owner, new QCheckBox) {}

TklPlatformCheckBox::TklPlatformCheckBox(TklPlatformComponent* owner, QAbstractButton* button)
    : TklPlatformControl(owner, button) {
  DeclareEvent("OnClick");
  // Qt has changed the state already when a person clicks.
  QObject::connect(button, &QAbstractButton::clicked, button, [this] { RunFromEventLoop([this] { Click(); }); });
}

QAbstractButton* TklPlatformCheckBox::Button() const { return static_cast<QAbstractButton*>(Widget()); }

std::string TklPlatformCheckBox::Caption() const { return ToStd(Button()->text()); }

void TklPlatformCheckBox::SetCaption(const std::string& caption) { Button()->setText(ToQt(caption)); }

bool TklPlatformCheckBox::Checked() const { return Button()->isChecked(); }

void TklPlatformCheckBox::ShowChecked(bool checked) {
  QSignalBlocker blocker(Button());
  // An exclusive button refuses to be cleared directly.
  const bool exclusive = Button()->autoExclusive();
  // Lifted only for clearing; the saved setting goes back below, so Qt's own grouping works again
  // afterwards.
  if (!checked) Button()->setAutoExclusive(false);
  Button()->setChecked(checked);
  Button()->setAutoExclusive(exclusive);
}

void TklPlatformCheckBox::SetChecked(bool checked) {
  // Setting the present value again runs no OnClick.
  if (checked == Checked()) return;
  ShowChecked(checked);
  Click();
}

TklPlatformRadioButton::TklPlatformRadioButton(TklPlatformComponent* owner)
    : TklPlatformCheckBox(owner, new QRadioButton) {}

// Siblings are cleared first and without events. With A checked, checking B clears A, shows B and
// runs B's OnClick alone, whose handler already finds A cleared.
void TklPlatformRadioButton::SetChecked(bool checked) {
  if (checked == Checked()) return;
  if (checked && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TklPlatformRadioButton*>(Parent()->Control(i)); sibling && sibling != this)
        sibling->ShowChecked(false);
  }
  ShowChecked(checked);
  // Clearing a radio button runs no OnClick, whereas clearing a check box does.
  if (checked) Click();
}
