#include "RoadProgram.h"

#include "RoadScreen.h"
#include "common/OffscreenEnvironment.h"
#include "duct/KelDuctLibrary.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStartup.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformModalDriver.h"
#include "shell/KelMainForm.h"
#include "shell/KelProgram.h"
#include "shell/KelShellLibrary.h"
#include "special/KelSpecialLibrary.h"
#include "ui/KelStartupOptionsForm.h"

#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>

#include <cstdlib>
#include <stdexcept>

namespace {

TMainForm* mainForm = nullptr;
QColor emptyArea;
TklOfflineHttpTransport offline;

// The program's name and the switches a user's start would give that keep
// it off the network.
int argc = 3;
char name[] = "ArclumePro";
char noUpdate[] = "-noupdate";
char noWelcome[] = "-nowelcome";
char* argv[] = {name, noUpdate, noWelcome, nullptr};

}  // namespace

void TklRoadProgram::SetUp() {
  // The settings and language files go to a home of their own, as on a
  // first start; set before any module reads where they live.
  home_ = std::make_unique<TemporaryFolder>();
  const std::string home = home_->Path().string();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  unsetenv("APPDATA");
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // A virtual display has no session bus; looking for one leaves the
  // failed attempt behind in the bus library.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  TklSwitches::SetCommandLine(argc, argv);
  application_ = std::make_unique<TklPlatformApplication>(argc, argv);
  TklPlatformHttpClient::SetTransport(&offline);
  TklShellLibrary::Start();
  TklDuctLibrary::Start();
  TklSpecialLibrary::StartWindows();
  program_ = std::make_unique<TklGlimdenProgram>();
  main_ = program_->Open();
  mainForm = dynamic_cast<TMainForm*>(main_.get());
  if (!mainForm) throw std::logic_error("the program's main window is no TMainForm");
  // A first start asks for the language and units when the main window is
  // first activated: a user takes what it offers.
  if (!TStartupOptionsForm::DontShowSetting()->Value())
    TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
      dynamic_cast<TklPlatformButton&>(*form.FindComponent("OKButton")).Click();
    });
  QWindow* window = main_->Widget()->windowHandle();
  if (!window || !QTest::qWaitForWindowExposed(window)) throw std::runtime_error("the main window never showed");
  Activate();
  TklPlatformModalDriver::Clear();
  // The middle of the empty document area, read off the screen.
  QWidget* viewport = static_cast<QMdiArea*>(mainForm->ClientArea->Widget())->viewport();
  const QPoint middle = viewport->mapToGlobal(viewport->rect().center());
  emptyArea = viewport->screen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
}

void TklRoadProgram::TearDown() {
  SettleScreen();
  mainForm = nullptr;
  main_.reset();
  program_.reset();
  SettleScreen();
  TklModuleStartup::StopAll();
  TklPlatformHttpClient::SetTransport(nullptr);
  application_.reset();
  home_.reset();
}

void TklRoadProgram::Activate() {
  QWidget* widget = Main().Widget();
  if (!widget->isActiveWindow()) {
    widget->activateWindow();
    (void)QTest::qWaitForWindowActive(widget->windowHandle());
  }
  SettleScreen();
}

TMainForm& TklRoadProgram::Main() {
  if (!mainForm) throw std::logic_error("the program is not running");
  return *mainForm;
}

QColor TklRoadProgram::EmptyAreaColour() { return emptyArea; }
