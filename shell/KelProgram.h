#pragma once
// The program object and its start-up: the program-wide values the product
// sets before the shared start-up runs, and the sequence from the settings to
// the message loop. The start-up callbacks (foundation/KelInitializer.h) run
// once the main window exists. The product's program object sets its own title, help files and
// library folders.

#include <memory>
#include <string>

class TklPlatformForm;

// Set by the product's start-up, read by the windows and frames.
class TklProgramValues {
 public:
  static const std::string& ApplicationTitle();
  static void SetApplicationTitle(const std::string& title);
  static const std::string& HelpFileName();
  static void SetHelpFileName(const std::string& name);
  static const std::string& ManualFileName();
  static void SetManualFileName(const std::string& name);
  // Relative to the program folder.
  static const std::string& DesignLibraryFolder();
  static void SetDesignLibraryFolder(const std::string& folder);
  static const std::string& ParametricLibraryFolder();
  static void SetParametricLibraryFolder(const std::string& folder);
  // The help file of the application: first the name, then its full path.
  static const std::string& ApplicationHelpFile();
  static void SetApplicationHelpFile(const std::string& file);
};

// The file extensions of the design types.
inline constexpr const char* kDuctDesignExtension = ".k6z";
inline constexpr const char* kParametricDefinitionExtension = ".p6z";
inline constexpr const char* kParametricDesignExtension = ".k6p";

// Shows the splash window, modally, until its timer closes it.
class TklProgramStarter {
 public:
  virtual ~TklProgramStarter() = default;
  virtual void ShowSplash();
};

// The start-up sequence. The program's modules have started and the
// platform's application exists before Run.
class TklProgram {
 public:
  virtual ~TklProgram() = default;
  // Settings, language, splash, the application's help file. Values of the
  // settings files replaced by their defaults and a language the settings
  // name that could not be loaded are noted, to be told by Open.
  virtual void StartUp();
  virtual void RunInitializers();
  // The main window (the application's main form), shown; the caller owns it.
  virtual std::unique_ptr<TklPlatformForm> CreateMainWindow();
  // StartUp, the title again, the main window shown, the callbacks; the
  // caller owns the window and runs the message loop. What StartUp noted is
  // told in one warning, also on the transcript, once the window is on the
  // screen.
  std::unique_ptr<TklPlatformForm> Open();
  // Open, then the message loop until the main window closes; answers the
  // exit code.
  int Run();

 protected:
  virtual TklProgramStarter& Starter();

 private:
  TklProgramStarter starter_;
  // What StartUp could not do as the settings ask; empty when it did all.
  std::string startupNotice_;
};

class TklGlimdenProgram : public TklProgram {
 public:
  static constexpr const char* kTitle = "Arclume Pro";
  // The product's values, then the shared start-up.
  void StartUp() override;
  void RunInitializers() override { TklProgram::RunInitializers(); }
};
