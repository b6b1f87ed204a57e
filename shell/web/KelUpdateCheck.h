#pragma once
// The update check: the program fetches the update-information page of its
// maker over https, reads the page's META NAME / CONTENT pairs and compares
// the latest version named there with its own. The fetch runs in the
// background under a time-out while the windows stay responsive; every
// request ends by its reply, its time-out or the end of the program. Only a
// status 200 with a body counts as loaded. A load is kept for the run; a
// failed load is tried again by the next check, and a check the user asked
// for says why it failed.

#include "foundation/KelObject.h"
#include "platform/KelPlatformHttp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklBooleanGlobalVariable;
class TklIntegerGlobalVariable;

// Versions as the update page writes them: a whole major, ".", the minor's
// digits and an optional edition letter ("6.21c").
class TklVersionOrder {
 public:
  // The majors as whole numbers, then the minors digit by digit as decimal
  // fractions (6.3 > 6.21 > 6.100), then the edition letters when both are
  // equal. A text that is no version is never newer.
  static bool IsNewer(const std::string& latest, const std::string& own);
};

class TklWUPTagCatcher : public TklEventObject {
 public:
  using CatchMethod = std::function<void(TklWUPTagCatcher* sender, const std::string& value)>;
  TklWUPTagCatcher(std::string name, CatchMethod method) : name_(std::move(name)), method_(std::move(method)) {}
  const std::string& Name() const { return name_; }
  void Catch(const std::string& value) {
    if (method_) method_(this, value);
  }

 private:
  std::string name_;
  CatchMethod method_;
};

class TklWUPTagCatcherManager : public TklEventObject {
 public:
  // Takes the catcher over.
  void AddCatcher(TklWUPTagCatcher* catcher) { catchers_.emplace_back(catcher); }
  // Frees the catcher; one the manager does not hold is left alone.
  void RemoveCatcher(const TklWUPTagCatcher* catcher) {
    std::erase_if(catchers_, [catcher](const auto& held) { return held.get() == catcher; });
  }
  int CatcherCount() const { return static_cast<int>(catchers_.size()); }
  TklWUPTagCatcher* CatcherAt(int index) const { return catchers_.at(static_cast<std::size_t>(index)).get(); }
  static TklWUPTagCatcherManager* Current();

 private:
  std::vector<std::unique_ptr<TklWUPTagCatcher>> catchers_;
};

// The update-information page, read.
class TklWUPInfo {
 public:
  static constexpr std::array<const char*, 10> kNames{"mxAuthor",    "mxEmail",          "mxDownload", "mxInformation",
                                                      "mxSuccess",   "mxClientSideName", "mxProduct",  "mxRedirection",
                                                      "mxRunParameters", "mxVersion"};

  // The name of a line holding "META NAME"; false for any other line.
  static bool ExtractName(const std::string& line, std::string& name);
  // The CONTENT value of a line (attribute in any letter case).
  static std::string ExtractContent(const std::string& line);
  // Every line: a known name stores its value (the last line wins), then
  // the catchers of that name are called.
  void ParsePage(const std::string& page);
  // The value of a known name; empty for any other.
  std::string Value(const std::string& name) const;

  // The last load of the run; none before one succeeded.
  static TklWUPInfo* Current();
  static void SetCurrent(std::unique_ptr<TklWUPInfo> info);

 private:
  std::array<std::string, kNames.size()> values_;
};

// One background fetch of the update page.
class TklWUPFetch {
 public:
  using Done = std::function<void(bool loaded, const std::string& page, const std::string& reason)>;
  TklWUPFetch();
  ~TklWUPFetch();
  // An address that is not https fails at once; any other is asked for
  // with the time-out, and Done follows from the event loop.
  void Start(const std::string& address, int timeoutMilliseconds, Done done);
  bool Busy() const { return client_->Busy(); }
  TklPlatformHttpClient* Client() const { return client_.get(); }

 private:
  std::unique_ptr<TklPlatformHttpClient> client_;
};

class TklWUPUpdateManager {
 public:
  // Silent 0: the user asked; 1 and 2: no message unless an update exists.
  explicit TklWUPUpdateManager(std::uint8_t silent) : silent_(silent) {}
  virtual ~TklWUPUpdateManager() = default;

  std::string LatestVersion() const;
  std::string OwnVersion() const;
  // Unless silent: "The software is up to date with the latest version: "
  // and the own version.
  void ReportUpToDate() const;
  // The page named by "mxInformation", when it is https.
  void OpenInformationPage() const;
  // Offers a newer version in the "Product Version Update" dialog, whose
  // Information and Yes open the information page; else reports the
  // software up to date.
  virtual void Run();

  // Runs the manager over the loaded page; nothing without one.
  static void RunCheck(std::uint8_t silent);
  // Load (when not loaded) in the background, then RunCheck.
  static void CheckInteractive();
  static void CheckSilently();
  static void CheckQuietly();
  // Nothing with "-noupdate" or while "Update on Start" is false.
  static void CheckOnStart();

  // The fetch running now; none when no load runs.
  static TklWUPFetch* RunningFetch();
  // "Global_Program_INfo_Timemout" (seconds, 30) and "Update on Start" (false).
  static TklIntegerGlobalVariable* Timeout();
  static TklBooleanGlobalVariable* UpdateOnStart();
  static const std::string& FailedText();

  static void StartModule();
  // Ends a running fetch.
  static void StopModule();

 private:
  static void Check(std::uint8_t silent);
  std::uint8_t silent_;
};
