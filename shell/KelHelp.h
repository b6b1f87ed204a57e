#pragma once
// Help: F1 and the Help menu. Topics are addressed as the help file name,
// "::/", a keyword and ".html"; our own viewer shows them from the folder
// of help pages beside the program, named after the help file without its
// extension. A context number is the topic "Context" and the number. A
// topic without a page of its own name is looked up in the folder's topic
// map (topics.map: one topic a line, then the page, with "#" and an anchor
// where the topic starts inside it), so that many topics share a page. A
// topic, the contents or the manual that is not there gives a message
// naming the missing file, never an empty viewer. The manual opens with the
// desktop's opener.

#include "foundation/KelObject.h"
#include "shell/KelCreator.h"

#include <memory>
#include <string>
#include <vector>

class TklPlatformButton;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformPanel;
class TklPlatformTextBrowser;

class TklHelp : public TklObject {
 public:
  // The application's help commands: 1 the topic of a context number, 2 the
  // contents, 3 the index; any other does nothing. Always handled.
  bool OnHelp(int command, int data);
  // F1: the topic of the highlighted menu item's context number, else the
  // top form's topic, else the contents.
  void ContextHelp(bool& handled);
  bool HandleContextHelp();
  void ShowContents();
  void ShowIndex();
  void ShowTopic(const std::string& keyword);
  void ShowContext(int context);

  // The location last addressed, whether or not its page exists.
  static const std::string& LastLocation();
  // The help file's location of a keyword.
  static std::string TopicLocation(const std::string& keyword);
  // Where a location's page is: the help folder, the help file's name
  // without extension, then the topic; the contents and index have their
  // own pages.
  static std::string PagePath(const std::string& location);
  // A form's topic: its help keyword; a form without one, its class's name
  // when the topic map has it; else none.
  static std::string FormTopic(const TklMessengerForm& form);
  // The topic of a context number ("Context72").
  static std::string ContextTopic(int context);
  // The page and anchor the topic map gives a topic, as "page.html#anchor"
  // relative to the help pages; empty when the map has no such topic.
  static std::string MappedTopic(const std::string& topic);
  // The folder of the help pages: the help folder, then the help file's
  // name without extension.
  static std::string PagesFolder();
  // The folder holding the help pages and the manual; the program's
  // folder unless set (tests).
  static std::string Folder();
  static void SetFolder(const std::string& folder);

  static TklHelp* Instance();

 private:
  void Display(const std::string& location);
};

// The viewer of help pages: one window; links to other topics stay in it,
// web links go to the desktop's browser. It keeps the pages it showed in
// order: Back and Forward (its buttons, its Go menu, Alt+Left and
// Alt+Right) step through them as a web browser does; showing a new page
// drops the pages ahead of the one shown.
class THelpViewerForm : public TklMessengerForm {
 public:
  explicit THelpViewerForm(TklPlatformComponent* owner);
  ~THelpViewerForm() override;
  // Shows the page file, scrolled to the anchor when one is given; false
  // (and nothing shown) when it cannot be read.
  bool ShowPage(const std::string& path, const std::string& anchor = std::string());
  const std::string& PagePath() const { return path_; }
  // The anchor the page was last scrolled to; empty at the page's top.
  const std::string& Anchor() const { return anchor_; }
  TklPlatformTextBrowser* Browser() const { return browser_; }
  // The page before (after) the one shown; false when there is none, or
  // when it can no longer be read (then the user is told which).
  bool CanGoBack() const { return shown_ > 0; }
  bool CanGoForward() const { return shown_ + 1 < visited_.size(); }
  bool GoBack();
  bool GoForward();
  // The one open viewer; none when closed.
  static THelpViewerForm* Current();

  void BackClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ForwardClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformMainMenu* MainMenu1;
  TklPlatformMenuItem* Go1;
  TklPlatformMenuItem* Back1;
  TklPlatformMenuItem* Forward1;
  TklPlatformPanel* ButtonPanel;
  TklPlatformButton* BackButton;
  TklPlatformButton* ForwardButton;

 private:
  struct Visit {
    std::string Path;
    std::string Anchor;
  };
  bool Load(const std::string& path, const std::string& anchor);
  bool GoTo(std::size_t index);
  void UpdateButtons();
  void FollowLink(const std::string& link);
  static std::string CaptionOf(const std::string& html, const std::string& path);
  TklPlatformTextBrowser* browser_;  // owned as a component
  std::string path_;
  std::string anchor_;
  std::vector<Visit> visited_;
  std::size_t shown_ = 0;
};

class TklHelpManager : public TklEventObject {
 public:
  TklHelpManager();
  ~TklHelpManager() override;

  void BuildGroups();
  // Every group in order, each behind a separator.
  void AddToMenu(TklPlatformMenuItem* item) const;
  void AddGroup(std::unique_ptr<TklCommandGroup> group) { groups_.push_back(std::move(group)); }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  TklCommandGroup* GroupAt(int index) const { return groups_.at(static_cast<std::size_t>(index)).get(); }
  TklCommandGroup* NewGroup();

  static void ShowContents();
  static void ShowIndex();
  // The manual beside the program, with the desktop's opener. A manual
  // missing is named as a missing help file; without a program to show PDF
  // files (the opener missing or not starting) the user is told so, with
  // the manual's path, in a message and on the transcript.
  static void OpenManual();
  static void OpenManualOnline();
  static void OpenHomePage();
  static void OpenWhatsNew();
  static void OpenWelcome();
  static void CheckForUpdate();
  static void ShowAbout();

  static TklHelpManager* Instance();
  // Makes the help object the application's F1 handler.
  static void InstallHelpKey();
  // The help object, the manager, the F1 handler and every design frame's
  // Help menu.
  static void StartModule();
  static void StopModule();

 private:
  std::vector<std::unique_ptr<TklCommandGroup>> groups_;
};

// Tells the user that a help file is missing.
void ReportMissingHelpFile(const std::string& path);
