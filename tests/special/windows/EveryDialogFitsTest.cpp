// Every dialog and form the program registers shows all its controls at its
// own size: each one made, shown at the size it opens with, and every
// visible control inside the form's client area and inside the control it
// sits on (a control cut off by its panel is as hidden as one beyond the
// window's edge). Each page of its tabs is looked at in turn, every widget
// it shows is inside the one it sits on (a tool bar's chevron too), and
// every text shows whole at the default font: labels, check boxes, radio
// buttons, buttons, group boxes, and list and tree columns with their
// headers, none under another control drawn over it.

#include "RegisteredDialogs.h"
#include "common/WholeWindow.h"
#include "platform/KelPlatformControl.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The controls of the tree that show and reach out of the client area or of
// the control they sit on, each with where it is.
void FindControlsOutside(const TklPlatformControl& control, const QWidget* client,
                         std::vector<std::string>& outside) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TklPlatformControl* child = control.Control(i);
    const QWidget* widget = child ? child->Widget() : nullptr;
    // A control of no area shows nothing.
    if (!widget || !widget->isVisible() || widget->size().isEmpty()) continue;
    const QRect inClient(widget->mapTo(client, QPoint(0, 0)), widget->size());
    const QWidget* parent = widget->parentWidget();
    const bool inParent = !parent || parent->rect().contains(widget->geometry());
    if (!client->rect().contains(inClient) || !inParent)
      outside.push_back(child->Name() + " at " + whole_window::SizeText(inClient) + " in " +
                        whole_window::SizeText(client->rect()));
    FindControlsOutside(*child, client, outside);
  }
}

}  // namespace

TEST(EveryDialog, ShowsEachVisibleControlInsideItsClientAndEachTextWholeOnEveryPage) {
  const int forms = LookAtEachRegisteredForm([](TklMessengerForm& form) {
    const auto controlsOutside = [&form](QWidget&) {
      std::vector<std::string> outside;
      FindControlsOutside(form, form.ClientWidget(), outside);
      return outside;
    };
    QWidget& window = *form.Widget();
    const auto settle = [] { RunOffscreenEventLoopOnce(); };
    EXPECT_EQ(whole_window::OnEveryPage(window, controlsOutside, settle), std::vector<std::string>{});
    EXPECT_EQ(whole_window::OnEveryPage(window, whole_window::WidgetsOutsideTheirParents, settle),
              std::vector<std::string>{});
    EXPECT_EQ(whole_window::OnEveryPage(window, whole_window::CutTexts, settle), std::vector<std::string>{});
    EXPECT_EQ(whole_window::OnEveryPage(window, whole_window::TextsCoveredBySiblings, settle),
              std::vector<std::string>{});
  });
  // The dialogs of every library are there.
  EXPECT_GE(forms, 20);
}
