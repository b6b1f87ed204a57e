#include "platform/KelPlatformForm.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformDialogPlace.h"
#include "platform/KelPlatformDrivenDialog.h"
#include "platform/KelPlatformFocusReturn.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformIconic.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariant>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace {

// Frees a released form when Qt's deferred deletion reaches it: only once
// the loop level that released it has been returned to.
class TklFormReaper : public QObject {
 public:
  explicit TklFormReaper(TklPlatformForm* form) : form_(form) {}
  ~TklFormReaper() override { delete form_; }

 private:
  TklPlatformForm* form_;
};

// The client area places the form's aligned controls when its size changes.
class TklClientAreaHost : public TklPlatformWidgetHost {
 public:
  explicit TklClientAreaHost(TklPlatformForm* form) : form_(form) {}
  void WidgetResized() override { form_->AlignControls(); }

 private:
  TklPlatformForm* form_;
};

template <class Predicate>
TklPlatformButton* FindButton(const TklPlatformControl* control, Predicate predicate) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TklPlatformControl* child = control->Control(i);
    if (auto* button = dynamic_cast<TklPlatformButton*>(child); button && predicate(*button)) return button;
    if (TklPlatformButton* found = FindButton(child, predicate)) return found;
  }
  return nullptr;
}

// True when a visible, enabled item under the item (the item itself left
// out) has the key sequence as its shortcut.
bool MenuHasShortcut(const TklPlatformMenuItem* item, const QKeySequence& keys) {
  for (int i = 0; i < item->Count(); ++i) {
    const TklPlatformMenuItem* child = item->Item(i);
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->Action()->shortcut() == keys || MenuHasShortcut(child, keys)) return true;
  }
  return false;
}

// Leaves a key that one of the form's menu items has as its shortcut to the
// menu: the control with the focus does not claim it.
class TklMenuShortcutFilter : public QObject {
 public:
  TklMenuShortcutFilter(TklPlatformForm* form, QObject* parent) : QObject(parent), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != form_->Widget() || !form_->Menu()) return false;
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    if (!MenuHasShortcut(form_->Menu()->Items(), keys)) return false;
    event->ignore();
    return true;
  }

 private:
  TklPlatformForm* form_;
};

}  // namespace

namespace {

// The margins of a window's frame in the normal state, kept on the window
// as it moves and changes size: a maximized frame has lost its borders, so
// its own margins do not give where the normal frame stands.
constexpr const char* kNormalFrameMargin = "kelNormalFrameMargin";

class TklNormalFrameWatch : public QObject {
 public:
  explicit TklNormalFrameWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && window->isWindow() &&
        window->isVisible() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                           Qt::WindowFullScreen))) {
      const QPoint margin = window->geometry().topLeft() - window->frameGeometry().topLeft();
      // Framed by the window system: the frame and the window differ.
      if (!margin.isNull()) window->setProperty(kNormalFrameMargin, margin);
    }
    return false;
  }
};

}  // namespace

namespace {

constexpr const char* kTakesReturn = "kelTakesReturn";

// A control with a use of its own for Return: a text of several lines makes
// a new line; a control may say the key is its own. Such a control keeps
// the key also when it lets it go on to its form unused (a number it cannot
// read, say): the form's default button stays unpressed.
bool KeepsReturn(const QWidget* target) {
  for (const QWidget* widget = target; widget && !widget->isWindow(); widget = widget->parentWidget()) {
    if (widget->property(kTakesReturn).toBool()) return true;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget); text && !text->isReadOnly()) return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget); text && !text->isReadOnly()) return true;
  }
  return false;
}

}  // namespace

// Gives Enter to the control with the focus and then, unless the form has
// seen it or the control has a use of its own for it, to the form: so Enter
// presses a form's default button whatever control holds the focus, one
// that takes the key to accept what was typed included.
class TklReturnKeyRouter : public QObject {
 public:
  static void Install() {
    static QPointer<TklReturnKeyRouter> router;
    if (router || !qApp) return;
    router = new TklReturnKeyRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
  }
  // The form, or a control's key-down, had the key.
  static void Settled() { settled_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || routing_ || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    auto* target = static_cast<QWidget*>(watched);
    auto* form = dynamic_cast<TklPlatformForm*>(TklPlatformControl::FromWidget(target->window()));
    if (!form || target == form->Widget() || OwnsReturn(target) || !form->DefaultButton()) return false;
    const QPointer<QWidget> window = form->Widget();
    routing_ = true;
    settled_ = false;
    QCoreApplication::sendEvent(target, event);
    routing_ = false;
    if (!settled_ && window && window->isVisible() && form->DefaultButton()) form->PressKey(KeyReturn, 0);
    // Delivered: the application passes it to no parent.
    key->accept();
    return true;
  }

 private:
  // A button presses itself (the default one) or passes the key on.
  static bool OwnsReturn(const QWidget* target) {
    return qobject_cast<const QAbstractButton*>(target) || KeepsReturn(target);
  }

  static inline bool routing_ = false;
  static inline bool settled_ = false;
};

void TklPlatformForm::SetTakesReturn(TklPlatformControl* control, bool takes) {
  if (control && control->Widget()) control->Widget()->setProperty(kTakesReturn, takes);
}

void TklPlatformForm::ReturnTakenOnKeyDown() { TklReturnKeyRouter::Settled(); }

bool TklPlatformForm::TakesReturn(const TklPlatformControl* control) {
  return control && control->Widget() && control->Widget()->property(kTakesReturn).toBool();
}

TklPlatformForm::TklPlatformForm(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QWidget>(this)) {
  TklReturnKeyRouter::Install();
  DeclareEvent("OnShow");
  DeclareEvent("OnHide");
  DeclareEvent("OnClose");
  DeclareEvent("OnCloseQuery");
  DeclareEvent("OnActivate");
  DeclareEvent("OnDeactivate");
  DeclareEvent("OnResize");
  DeclareEvent("OnKeyDown");
  auto* layout = new QVBoxLayout(Widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  clientHost_ = std::make_unique<TklClientAreaHost>(this);
  client_ = new TklHostedWidget<QWidget>(clientHost_.get());
  layout->addWidget(client_);
  Widget()->resize(320, 240);
  QObject::connect(qApp, &QApplication::focusChanged, Widget(), [this](QWidget*, QWidget* now) {
    if (now && now->window() == Widget()) RunFromEventLoop([this] { FocusedControlChanged(); });
  });
  new TklNormalFrameWatch(Widget());
}

TklPlatformForm::~TklPlatformForm() {
  SetMenuShortcutsFirst(false);
  if (TklPlatformApplication* application = TklPlatformApplication::Instance();
      application && application->MainForm() == this)
    application->SetMainForm(nullptr);
  SetMenu(nullptr);
  FreeComponents();
  static_cast<TklHostedWidget<QWidget>*>(Widget())->Unhost();
  static_cast<TklHostedWidget<QWidget>*>(client_)->Unhost();
  if (mdiFrame_) TklPlatformMDIArea::ReleaseFrame(mdiFrame_);
}

QWidget* TklPlatformForm::ClientWidget() const { return client_; }

std::string TklPlatformForm::Caption() const { return ToStd(Widget()->windowTitle()); }

void TklPlatformForm::SetCaption(const std::string& caption) { Widget()->setWindowTitle(ToQt(caption)); }

QWidget* TklPlatformForm::MDIFrame() const { return mdiFrame_; }

QWidget* TklPlatformForm::WindowWidget() const { return mdiFrame_ ? mdiFrame_.data() : Widget(); }

bool TklPlatformForm::Visible() const { return !WindowWidget()->isHidden(); }

void TklPlatformForm::SetVisible(bool visible) {
  if (Parent()) TklPlatformControl::SetVisible(visible);
  else WindowWidget()->setVisible(visible);
}

namespace {
void SetWindowFlag(QWidget* window, Qt::WindowType flag, bool on) {
  const bool shown = window->isVisible();
  window->setWindowFlag(flag, on);
  // Changing the flags hides a window.
  if (shown) window->show();
}
}  // namespace

namespace {

// Raises the window where the platform keeps its windows in a stack; the
// offscreen platform keeps none, and would say so at every call.
void RaiseWindow(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
}

// A window brought up while a modal form runs belongs to that form as Qt
// sees it (its transient parent): the modal run then leaves it usable, where
// it would otherwise take no click or key until the form closes. A window
// brought up with no modal form running belongs to none again.
void BelongToModalWindow(QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == window) return;
  window->winId();
  QWindow* handle = window->windowHandle();
  QWindow* owner = modal ? modal->windowHandle() : nullptr;
  if (handle && handle->transientParent() != owner) handle->setTransientParent(owner);
}

}  // namespace

void TklPlatformForm::BringToFront() {
  QWidget* window = WindowWidget()->window();
  if (mdiArea_) {
    WindowWidget()->show();
    if (WindowWidget()->isMinimized()) WindowWidget()->showNormal();
    mdiArea_->ActivateChild(this);
    // Its main window comes up with it, unless a modal form runs: that one
    // stays in front until it is answered.
    if (QApplication::activeModalWidget()) return;
  } else if (!Parent()) {
    BelongToModalWindow(window);
  }
  window->show();
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  RaiseWindow(window);
  window->activateWindow();
}

void TklPlatformForm::ShowWithoutActivating() {
  QWidget* window = WindowWidget();
  // A child window of a document area shows as it always does.
  if (!window->isWindow()) {
    Show();
    return;
  }
  // A window the user minimized stays so and asks for attention (its entry
  // in the task bar flashes): coming back from an icon is where a window
  // manager hands a window the keyboard, whatever the window asked for.
  if (window->isVisible() && IsWindowIconic(window)) {
    QApplication::alert(window);
    return;
  }
  const bool comingUp = window->isHidden();
  const bool before = window->testAttribute(Qt::WA_ShowWithoutActivating);
  // Qt hands the attribute to the window system's window only as it makes
  // it: one made already is told directly (the property Qt reads for it).
  auto tellWindowSystem = [window](bool without) {
    if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_showWithoutActivating", without);
  };
  window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  tellWindowSystem(true);
  Show();
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->setAttribute(Qt::WA_ShowWithoutActivating, before);
  tellWindowSystem(before);
  // Coming up, it lies above the program's other windows, where it is seen,
  // and stays there as a dialog running now gives the keyboard back; one on
  // show already stays where the user left it in the stack.
  if (comingUp) {
    RaiseWindow(window);
    TklPlatformFocusReturn::CameUpWithoutKeyboard(window);
  }
}

bool TklPlatformForm::Borderless() const { return Widget()->windowFlags().testFlag(Qt::FramelessWindowHint); }

void TklPlatformForm::SetBorderless(bool borderless) { SetWindowFlag(Widget(), Qt::FramelessWindowHint, borderless); }

bool TklPlatformForm::StayOnTop() const { return Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TklPlatformForm::SetStayOnTop(bool stayOnTop) { SetWindowFlag(Widget(), Qt::WindowStaysOnTopHint, stayOnTop); }

TklWindowState TklPlatformForm::WindowState() const {
  const Qt::WindowStates states = WindowWidget()->windowState();
  if (states & Qt::WindowMinimized) return TklWindowState::Minimized;
  if (states & Qt::WindowMaximized) return TklWindowState::Maximized;
  return TklWindowState::Normal;
}

void TklPlatformForm::SetWindowState(TklWindowState state) {
  QWidget* window = WindowWidget();
  switch (state) {
    case TklWindowState::Minimized: window->showMinimized(); break;
    case TklWindowState::Maximized: window->showMaximized(); break;
    case TklWindowState::Normal: window->showNormal(); break;
  }
}

void TklPlatformForm::PresetWindowState(TklWindowState state) {
  QWidget* window = WindowWidget();
  Qt::WindowStates states = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == TklWindowState::Minimized) states |= Qt::WindowMinimized;
  if (state == TklWindowState::Maximized) states |= Qt::WindowMaximized;
  window->setWindowState(states);
}

TklScreenRect TklPlatformForm::NormalBounds() const {
  const QWidget* window = WindowWidget();
  QRect normal = window->normalGeometry();
  if (normal.isEmpty()) normal = window->geometry();
  // The normal frame's margins as last seen; else those of the frame now.
  const QVariant seen = window->property(kNormalFrameMargin);
  const QPoint margin =
      seen.isValid() ? seen.toPoint() : window->geometry().topLeft() - window->frameGeometry().topLeft();
  const int left = normal.left() - margin.x();
  const int top = normal.top() - margin.y();
  return {left, top, left + normal.width(), top + normal.height()};
}

void TklPlatformForm::AttachToArea(QWidget* frame, TklPlatformMDIArea* area) {
  mdiFrame_ = frame;
  mdiArea_ = area;
}

void TklPlatformForm::DetachFromArea() {
  mdiFrame_ = nullptr;
  mdiArea_ = nullptr;
}

TklScreenRect TklPlatformForm::FrameRect() const {
  const QRect frame = WindowWidget()->frameGeometry();
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void TklPlatformForm::SetFrameRect(const TklScreenRect& rect) {
  QWidget* window = WindowWidget();
  if (!window->isWindow()) {
    window->setGeometry(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    return;
  }
  const QSize border = window->frameGeometry().size() - window->geometry().size();
  SetBounds(rect.Left, rect.Top, rect.Width() - border.width(), rect.Height() - border.height());
}

void TklPlatformForm::SetMinimumClientSize(int width, int height) { client_->setMinimumSize(width, height); }

void TklPlatformForm::SetMenuShortcutsFirst(bool first) {
  if (first == MenuShortcutsFirst()) return;
  if (first) {
    // The key goes first to the focused control, wherever it sits in the
    // form: only the application sees it before that control.
    menuShortcutFilter_ = new TklMenuShortcutFilter(this, Widget());
    qApp->installEventFilter(menuShortcutFilter_);
  } else {
    delete menuShortcutFilter_;
    menuShortcutFilter_ = nullptr;
  }
}

void TklPlatformForm::SetClientSize(int width, int height) {
  const int menuHeight = menu_ && menu_->Bar() ? menu_->Bar()->sizeHint().height() : 0;
  SetBounds(Left(), Top(), width, height + menuHeight);
}

void TklPlatformForm::SetMenu(TklPlatformMainMenu* menu) {
  if (menu == menu_) return;
  auto* layout = static_cast<QVBoxLayout*>(Widget()->layout());
  if (menu_) {
    layout->setMenuBar(nullptr);
    if (QMenuBar* bar = menu_->Bar()) {
      bar->hide();
      bar->setParent(nullptr);
    }
    menu_->form_ = nullptr;
  }
  menu_ = menu;
  if (menu_) {
    if (menu_->form_) menu_->form_->SetMenu(nullptr);
    menu_->form_ = this;
    layout->setMenuBar(menu_->Bar());
    menu_->Bar()->show();
  }
}

int TklPlatformForm::ShowModal() {
  if (IsModal()) throw EklException("The form is shown modally already");
  modalResult_ = ModalResultNone;
  hookError_ = nullptr;
  // Declared before the loop, so that it hands the keyboard back once the
  // form is hidden, however the run ends.
  const TklPlatformFocusReturn focusReturn(Widget());
  Widget()->hide();
  PlaceOverServedWindow(Widget());
  Widget()->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  Widget()->show();
  // A form the user is to answer comes up in front, with the focus.
  RaiseWindow(Widget());
  Widget()->activateWindow();
  if (auto hook = TklPlatformModalDriver::TakeFormHook()) {
    // A run that ended before the form came on the screen drops its hook.
    WhenDrivenWidgetOnScreen(
        Widget(), Name(),
        [this, hook, running = QPointer<QEventLoop>(&loop)] {
          if (!running) return;
          try {
            hook(*this);
          } catch (...) {
            hookError_ = std::current_exception();
          }
          // A driven run always ends: what the hook left open is cancelled,
          // and closed even when CloseQuery or OnClose would keep it.
          if (IsModal() && modalResult_ == ModalResultNone) {
            if (!hookError_) RunFromEventLoop([this] { SetModalResult(ModalResultCancel); });
            if (modalResult_ == ModalResultNone || hookError_) EndModal();
          }
        },
        // A form that never came on the screen is cancelled unanswered, and
        // its failure reaches the caller.
        [this, running = QPointer<QEventLoop>(&loop)](std::exception_ptr failure) {
          if (!running) return;
          hookError_ = failure;
          EndModal();
        });
  }
  if (modalResult_ == ModalResultNone) loop.exec();
  modalLoop_ = nullptr;
  Widget()->hide();
  Widget()->setWindowModality(Qt::NonModal);
  const int result = hookError_ ? ModalResultCancel : modalResult_;
  if (freeAfterModal_) {
    SetOwner(nullptr);
    ScheduleFree(this);
  }
  if (hookError_) std::rethrow_exception(std::exchange(hookError_, nullptr));
  return result;
}

void TklPlatformForm::EndModal() {
  if (modalLoop_) modalLoop_->quit();
}

void TklPlatformForm::SetModalResult(int result) {
  modalResult_ = result;
  if (!IsModal() || result == ModalResultNone) return;
  if (!CloseQuery()) {
    modalResult_ = ModalResultNone;
    return;
  }
  TklCloseAction action = TklCloseAction::Hide;
  DoClose(action);
  if (action == TklCloseAction::None) {
    modalResult_ = ModalResultNone;
    return;
  }
  if (action == TklCloseAction::Free) freeAfterModal_ = true;
  EndModal();
}

bool TklPlatformForm::CloseQuery() {
  TklPlatformEventArgs args;
  FireEvent("OnCloseQuery", args);
  return args.CanClose;
}

void TklPlatformForm::Close() {
  if (IsModal()) {
    SetModalResult(ModalResultCancel);
    return;
  }
  // Freed already, only not yet gone: closing it again would ask its
  // questions a second time.
  if (released_) return;
  if (!CloseQuery()) return;
  TklCloseAction action = TklCloseAction::Hide;
  DoClose(action);
  switch (action) {
    case TklCloseAction::Hide: Hide(); break;
    case TklCloseAction::Free: ReleaseForm(this); break;
    case TklCloseAction::Minimize: WindowWidget()->showMinimized(); break;
    case TklCloseAction::None: break;
  }
}

void TklPlatformForm::DoShow() { FireEvent("OnShow"); }

void TklPlatformForm::DoHide() { FireEvent("OnHide"); }

void TklPlatformForm::DoClose(TklCloseAction& action) {
  TklPlatformEventArgs args;
  args.Action = action;
  FireEvent("OnClose", args);
  action = args.Action;
}

void TklPlatformForm::Activate() { FireEvent("OnActivate"); }

void TklPlatformForm::Deactivate() { FireEvent("OnDeactivate"); }

// Called from inside Qt's showing and hiding, where no exception may pass.
void TklPlatformForm::WidgetShown() {
  RunFromEventLoop([this] { DoShow(); });
}

void TklPlatformForm::WidgetHidden() {
  // A window kept above a modal form that is still running hands the focus
  // back to that form: without a window manager to do so, no window would
  // have it.
  QWidget* modal = QApplication::activeModalWidget();
  const QWindow* handle = Widget()->windowHandle();
  if (modal && modal != Widget() && handle && modal->windowHandle() &&
      handle->transientParent() == modal->windowHandle())
    modal->activateWindow();
  RunFromEventLoop([this] { DoHide(); });
}

void TklPlatformForm::WidgetCloseRequested() {
  RunFromEventLoop([this] { CloseRequested(); });
}

bool TklPlatformForm::DoMouseWheel(TklShiftState, int, int, int) { return false; }

bool TklPlatformForm::WidgetWheelTurned(QWheelEvent& event) {
  const QPoint point = event.globalPosition().toPoint();
  bool taken = false;
  RunFromEventLoop([&] {
    taken = DoMouseWheel(TklPlatformKeys::ShiftToOurs(event.modifiers()), event.angleDelta().y(), point.x(), point.y());
  });
  return taken;
}

void TklPlatformForm::SendMouseWheel(int delta, TklShiftState shift, int x, int y) {
  const QPoint global(x, y);
  QWheelEvent wheel(Widget()->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton,
                    TklPlatformKeys::ShiftToQt(shift), Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Widget(), &wheel);
}

void TklPlatformForm::WidgetActivationChanged(bool active) {
  // The main window's activation reaches every child window in it; only
  // the area's active child is concerned. Were the others told, the last
  // one told would take over the menus from the active one.
  if (mdiArea_ && mdiArea_->ActiveChild() != this) return;
  ActivationChanged(active);
}

void TklPlatformForm::ActivationChanged(bool active) {
  RunFromEventLoop([this, active] { active ? Activate() : Deactivate(); });
}

void TklPlatformForm::WidgetResized() {
  // The client area places the controls when its own size follows.
  RunFromEventLoop([this] { FireEvent("OnResize"); });
}

bool TklPlatformForm::WidgetKeyPressed(QKeyEvent& event) {
  const int key = TklPlatformKeys::FromQt(event);
  // 0 marks a key as taken: a key without a code of ours is left to Qt.
  if (key == 0) return false;
  bool taken = false;
  RunFromEventLoop([&] { taken = PressKey(key, TklPlatformKeys::ShiftFromQt(event)); });
  return taken;
}

bool TklPlatformForm::PressKey(int key, TklShiftState shift) {
  if (key == KeyReturn) TklReturnKeyRouter::Settled();
  TklPlatformEventArgs args;
  args.Key = key;
  args.Shift = shift;
  FireEvent("OnKeyDown", args);
  if (args.Key == 0) return true;
  TklPlatformButton* button = nullptr;
  if (args.Key == KeyEscape && shift == 0) button = CancelButton();
  else if (args.Key == KeyReturn && shift == 0 && !KeepsReturn(Widget()->focusWidget())) button = DefaultButton();
  if (!button) return false;
  button->Click();
  return true;
}

TklPlatformButton* TklPlatformForm::CancelButton() const {
  return FindButton(this, [](const TklPlatformButton& button) { return button.Cancel() && button.Enabled() && button.Visible(); });
}

TklPlatformButton* TklPlatformForm::DefaultButton() const {
  return FindButton(this, [](const TklPlatformButton& button) { return button.Default() && button.Enabled() && button.Visible(); });
}

TklPlatformControl* TklPlatformForm::ActiveControl() const {
  // The focus widget may be a part of a control's widget.
  for (QWidget* widget = Widget()->focusWidget(); widget && widget != Widget(); widget = widget->parentWidget())
    if (TklPlatformControl* control = FromWidget(widget)) return control;
  return nullptr;
}

void TklPlatformForm::SetActiveControl(TklPlatformControl* control) {
  if (control && control->Widget() && control->ParentForm() == this) control->Widget()->setFocus();
}

void TklPlatformForm::SendKey(int key, TklShiftState shift) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != Widget()) target = Widget();
  QKeyEvent press(QEvent::KeyPress, TklPlatformKeys::ToQt(key), TklPlatformKeys::ShiftToQt(shift));
  QCoreApplication::sendEvent(target, &press);
}

void TklPlatformForm::ReleaseForm(TklPlatformForm* form) {
  if (!form || form->released_) return;
  form->released_ = true;
  form->SetOwner(nullptr);
  // A form released while it runs modally is freed once ShowModal returns.
  if (form->IsModal()) form->freeAfterModal_ = true;
  else ScheduleFree(form);
}

void TklPlatformForm::WhenOnScreen(std::function<void()> call) { WhenWidgetOnScreen(Widget(), std::move(call)); }

void TklPlatformForm::ScheduleFree(TklPlatformForm* form) {
  form->released_ = true;
  form->freeAfterModal_ = false;
  (new TklFormReaper(form))->deleteLater();
}
