/*
 * Runs the program from its first setting to its exit code. Run calls Open, which calls the
 * virtual StartUp, creates and shows the main window and runs the initializers; Run then enters
 * the message loop and destroys the window when the loop ends. The program-wide values live in one
 * shared record that StartUp fills before the window is made. Problems met while loading settings
 * or the language don't stop the start: their text waits in the program object until Open hands it
 * to the window.
 */
#include "shell/KelProgram.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelInitializer.h"
#include "platform/KelPlatformApplication.h"
#include "shell/KelMainForm.h"
#include "shell/KelSplash.h"
#include "shell/KelStartupNotice.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelTranslationManager.h"

#include <utility>

namespace {

struct TklProgramValueSet {
  std::string Title;
  std::string HelpFile;
  std::string Manual;
  std::string Designs;
  std::string Parametric;
  std::string ApplicationHelp;
};

// Built on the first call, so order of static initialization doesn't matter. The getters return
// references into this record, so a reference kept by a caller shows later changes.
TklProgramValueSet& ProgramValues() {
  static TklProgramValueSet values;
  return values;
}

}  // namespace

// Values --------------------------------------------------------------------------------

const std::string& TklProgramValues::ApplicationTitle() { return ProgramValues().Title; }
// The title is stored even when no application exists yet; only an existing application is told of
// it.
void TklProgramValues::SetApplicationTitle(const std::string& title) {
  ProgramValues().Title = title;
  if (TklPlatformApplication* application = TklPlatformApplication::Instance()) application->SetTitle(title);
}
const std::string& TklProgramValues::HelpFileName() { return ProgramValues().HelpFile; }
void TklProgramValues::SetHelpFileName(const std::string& name) { ProgramValues().HelpFile = name; }
const std::string& TklProgramValues::ManualFileName() { return ProgramValues().Manual; }
void TklProgramValues::SetManualFileName(const std::string& name) { ProgramValues().Manual = name; }
const std::string& TklProgramValues::DesignLibraryFolder() { return ProgramValues().Designs; }
void TklProgramValues::SetDesignLibraryFolder(const std::string& folder) { ProgramValues().Designs = folder; }
const std::string& TklProgramValues::ParametricLibraryFolder() { return ProgramValues().Parametric; }
void TklProgramValues::SetParametricLibraryFolder(const std::string& folder) { ProgramValues().Parametric = folder; }
const std::string& TklProgramValues::ApplicationHelpFile() { return ProgramValues().ApplicationHelp; }
void TklProgramValues::SetApplicationHelpFile(const std::string& file) { ProgramValues().ApplicationHelp = file; }

// Program ----------------------------------------------------------------------------------

void TklProgramStarter::ShowSplash() {
  // Created without an owner, so it must be released here, on the normal path and when ShowModal
  // throws.
  TSplashForm* splash = TklMessengerForm::Create<TSplashForm>(nullptr);
  splash->SetStayOnTop(true);
  try {
    splash->ShowModal();
  } catch (...) {
    TklMessengerForm::ReleaseForm(splash);
    throw;
  }
  TklMessengerForm::ReleaseForm(splash);
}

TklProgramStarter& TklProgram::Starter() { return starter_; }

// Settings load first because the language name is one of them. ShowSplash is modal, so nothing
// after it runs until the splash closes.
void TklProgram::StartUp() {
  TklGlobalVariableManager::LoadSettings();
  // What the settings asked for and did not get is told once the main
  // window shows; the program starts on the defaults, and no setting is
  // written for it.
  TklStartupNotice notice;
  if (const TklGlobalVariableManager* settings = TklGlobalVariableManager::Current())
    notice.SettingsReset(settings->LoadProblems());
  if (TklTranslationManager* translations = TklTranslationManager::Instance()) {
    if (TklResult<> started = translations->StartUp(); !started) {
      // The setting may be null; the notice then gets an empty language name.
      TklStringGlobalVariable* language = TklTranslationManager::LanguageNameSetting();
      notice.LanguageNotLoaded(language ? language->Value() : std::string(), started.Reason());
    }
  }
  startupNotice_ = notice.Text();
  Starter().ShowSplash();
  // The platform's application exists already: Qt needs it before any window.
  TklProgramValues::SetApplicationHelpFile(TklProgramValues::HelpFileName());
}

void TklProgram::RunInitializers() {
  if (TklInitializerManager* manager = TklInitializerManager::Instance()) manager->RunAll();
}

std::unique_ptr<TklPlatformForm> TklProgram::CreateMainWindow() {
  std::unique_ptr<TklPlatformForm> main(TklMessengerForm::Create<TMainForm>(nullptr));
  // The application gets a plain pointer; ownership stays with the returned unique_ptr.
  if (TklPlatformApplication* application = TklPlatformApplication::Instance()) application->SetMainForm(main.get());
  return main;
}

std::unique_ptr<TklPlatformForm> TklProgram::Open() {
  StartUp();
  TklProgramValues::SetApplicationTitle(TklGlimdenProgram::kTitle);
  std::unique_ptr<TklPlatformForm> main = CreateMainWindow();
  // Told once the window is on the screen, so the user sees whose message it
  // is, and kept on the transcript, as a design named on the command line
  // that cannot be opened is.
  if (!startupNotice_.empty())
    main->WhenOnScreen(
        [text = std::exchange(startupNotice_, {})] { ShowFailureMessage(text, TklMessageType::Warning); });
  // The warning is registered before Show, so it is in place when the window appears. Its lambda
  // owns the text and needs nothing from this object.
  main->Show();
  RunInitializers();
  return main;
}

int TklProgram::Run() {
  std::unique_ptr<TklPlatformForm> main = Open();
  // Instance is used unchecked here: the application must exist before Run.
  const int code = TklPlatformApplication::Instance()->Run();
  // The loop has ended: no handler of the window runs now.
  main.reset();
  return code;
}

// The values must precede the base call, which copies the help file name: "Morvane.chm" becomes
// ApplicationHelpFile too. Set afterwards, it would miss that copy.
void TklGlimdenProgram::StartUp() {
  TklProgramValues::SetApplicationTitle(kTitle);
  TklProgramValues::SetHelpFileName("Morvane.chm");
  TklProgramValues::SetManualFileName("Morvane.pdf");
  TklProgramValues::SetDesignLibraryFolder("Library\\Designs");
  TklProgramValues::SetParametricLibraryFolder("Library\\Parametric");
  TklProgram::StartUp();
}
