#pragma once
// The program's one Qt application: made before the user-interface modules
// start (the program does it in main, the window tests in their
// environment). While it exists, the event loop serves the foundation's
// main-thread queue, and an exception that leaves a handler called by the
// event loop goes to the application's exception handling.

#include <exception>
#include <memory>
#include <string>

class QApplication;
class TklPlatformForm;

class TklPlatformApplication {
 public:
  // argc and argv must outlive the application (Qt keeps them).
  TklPlatformApplication(int& argc, char** argv);
  ~TklPlatformApplication();
  TklPlatformApplication(const TklPlatformApplication&) = delete;
  TklPlatformApplication& operator=(const TklPlatformApplication&) = delete;

  // The application in force, or none.
  static TklPlatformApplication* Instance();

  // Runs the event loop until Terminate; answers the exit code.
  int Run();
  bool Running() const { return running_; }
  // Ends the loop Run started; nothing while Run is not running.
  void Terminate(int code = 0);
  // Handles the events waiting now, without waiting for more.
  static void ProcessMessages();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  TklPlatformForm* MainForm() const { return mainForm_; }
  void SetMainForm(TklPlatformForm* form) { mainForm_ = form; }

  // An exception that left a handler run by the event loop. The handler in
  // force reports it (by default on the error output); the shell installs a
  // message box.
  using ExceptionHandler = void (*)(std::exception_ptr error);
  static void HandleException(std::exception_ptr error);
  static void SetExceptionHandler(ExceptionHandler handler);
  static void ResetExceptionHandler();

 private:
  std::unique_ptr<QApplication> application_;  // none when Qt's came first
  std::string title_;
  TklPlatformForm* mainForm_ = nullptr;
  bool running_ = false;
};
