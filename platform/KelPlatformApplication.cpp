/*
 * Keeps the process's one application object and wraps Qt's event loop in it. The constructor
 * makes a QApplication unless one exists, publishes the object through a file-level pointer, then
 * installs the main-thread pump and the focus follower. Exceptions handed to HandleException go to
 * one replaceable handler, which starts as a writer to the error output.
 */
#include "platform/KelPlatformApplication.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformFocusFollower.h"
#include "platform/KelPlatformMainThreadPump.h"

#include <QApplication>
#include <atomic>
#include <iostream>

namespace {

TklPlatformApplication* current = nullptr;

void WriteToErrorOutput(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    std::cerr << "Error: " << exception.what() << '\n';
  } catch (...) {
    std::cerr << "Error: unknown exception\n";
  }
}

// Holds a usable function at all times, since SetExceptionHandler turns null into the default
// writer; HandleException can therefore call it unchecked.
std::atomic<TklPlatformApplication::ExceptionHandler> handler{&WriteToErrorOutput};

}  // namespace

TklPlatformApplication::TklPlatformApplication(int& argc, char** argv) {
  // Checked before anything is made, so a refused second object leaves the first one in force.
  if (current) throw EklException("The application exists already");
  if (!QApplication::instance()) application_ = std::make_unique<QApplication>(argc, argv);
  current = this;
  TklPlatformMainThreadPump::Install();
  TklPlatformFocusFollower::Install();
}

TklPlatformApplication::~TklPlatformApplication() {
  // The QApplication is a member and goes only after this body, so Qt can still deliver the
  // deferred deletions below.
  TklPlatformMainThreadPump::Uninstall();
  // Forms released but not yet freed go now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  current = nullptr;
}

TklPlatformApplication* TklPlatformApplication::Instance() { return current; }

int TklPlatformApplication::Run() {
  running_ = true;
  const int code = QApplication::exec();
  running_ = false;
  return code;
}

void TklPlatformApplication::Terminate(int code) {
  // Outside Run, Qt would mark the thread as quitting, and every later
  // modal loop would end as soon as it began.
  if (running_) QCoreApplication::exit(code);
}

void TklPlatformApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TklPlatformApplication::HandleException(std::exception_ptr error) {
  // Rethrowing a null exception_ptr is undefined, so an empty error stops here.
  if (error) handler.load()(error);
}

void TklPlatformApplication::SetExceptionHandler(ExceptionHandler exceptionHandler) {
  handler.store(exceptionHandler ? exceptionHandler : &WriteToErrorOutput);
}

void TklPlatformApplication::ResetExceptionHandler() { handler.store(&WriteToErrorOutput); }
