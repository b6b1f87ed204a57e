/*
 * Shows tab sheets as the pages of a Qt tab widget and reports a change of page as OnChange. Qt
 * signals currentChanged for changes made by code too, so the methods here raise changing_ around
 * their calls and the handler then stays silent. The tab widget alone holds the page order; sheets
 * are matched to tabs by their widgets.
 */
#include "platform/KelPlatformPageControl.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QTabWidget>

TklPlatformPageControl::TklPlatformPageControl(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new QTabWidget) {
  DeclareEvent("OnChange");
  QObject::connect(Tabs(), &QTabWidget::currentChanged, Tabs(), [this] {
    if (!changing_) RunFromEventLoop([this] { FireEvent("OnChange"); });
  });
}

QTabWidget* TklPlatformPageControl::Tabs() const { return static_cast<QTabWidget*>(Widget()); }

void TklPlatformPageControl::InsertChildWidget(TklPlatformControl* child) {
  auto* sheet = dynamic_cast<TklPlatformTabSheet*>(child);
  if (!sheet) {
    TklPlatformControl::InsertChildWidget(child);
    return;
  }
  // Qt makes the first tab added the current one, which would otherwise fire OnChange.
  changing_ = true;
  Tabs()->addTab(sheet->Widget(), ToQt(sheet->Caption()));
  changing_ = false;
}

void TklPlatformPageControl::RemoveChildWidget(TklPlatformControl* child) {
  const int index = Tabs()->indexOf(child->Widget());
  // A child that is no tab, such as a control other than a sheet, ends here.
  if (index < 0) return;
  changing_ = true;
  // Qt takes the page out without deleting its widget, and picks another current tab if this one
  // was current.
  Tabs()->removeTab(index);
  changing_ = false;
}

int TklPlatformPageControl::PageCount() const { return Tabs()->count(); }

TklPlatformTabSheet* TklPlatformPageControl::Page(int index) const {
  if (index < 0 || index >= PageCount()) throw EklListIndexError(index);
  QWidget* page = Tabs()->widget(index);
  // Children that are not sheets also count as controls, so a tab index cannot serve as a control
  // index.
  for (int i = 0; i < ControlCount(); ++i)
    if (Control(i)->Widget() == page) return static_cast<TklPlatformTabSheet*>(Control(i));
  return nullptr;
}

int TklPlatformPageControl::ActivePageIndex() const { return Tabs()->currentIndex(); }

void TklPlatformPageControl::SetActivePageIndex(int index) {
  // -1 is let through, as it is the index Qt gives when there are no pages.
  if (index < -1 || index >= PageCount()) throw EklListIndexError(index);
  changing_ = true;
  Tabs()->setCurrentIndex(index);
  changing_ = false;
}

TklPlatformTabSheet* TklPlatformPageControl::ActivePage() const {
  return ActivePageIndex() < 0 ? nullptr : Page(ActivePageIndex());
}

void TklPlatformPageControl::SetActivePage(TklPlatformTabSheet* page) {
  // Null and a sheet of another page control are ignored without an error.
  if (page && page->PageControl() == this) SetActivePageIndex(page->PageIndex());
}

TklPlatformTabSheet::TklPlatformTabSheet(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QWidget>(this)) {}

int TklPlatformTabSheet::PageIndex() const {
  const TklPlatformPageControl* control = PageControl();
  return control ? control->Tabs()->indexOf(Widget()) : -1;
}

void TklPlatformTabSheet::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Without a tab the caption is only kept; InsertChildWidget puts it on the tab later.
  if (const int index = PageIndex(); index >= 0) PageControl()->Tabs()->setTabText(index, ToQt(caption));
}
