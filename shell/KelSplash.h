#pragma once
// The splash window: shown modally at start-up until its timer closes it,
// 3600 ms or the "-splashtime" milliseconds when more. Clicks and keys do
// not close it.

#include "ui/KelMessengerForm.h"

class TklPlatformImage;
class TklPlatformLabel;
class TklPlatformPanel;
class TklPlatformTimer;
class TklText;

class TSplashBaseForm : public TklMessengerForm {
 public:
  static constexpr int kShortestTime = 3600;

  explicit TSplashBaseForm(TklPlatformComponent* owner);

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void Timer1Timer(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Present, and do nothing.
  void FormMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Called by a click on the picture; empty.
  virtual void ClickHook() {}

  // The "-splashtime" value when it is more than the shortest time, else the
  // shortest time.
  static int SplashTime();
  // The keyed texts of the splash module.
  static const TklText* VersionText();
  static const TklText* DevelopedByText();
  static void StartModule();

  TklPlatformTimer* Timer1;

 protected:
  void Constructed() override;
};

class TSplashForm : public TSplashBaseForm {
 public:
  static constexpr const char* kDeveloper = "Vandrel Ltd";

  explicit TSplashForm(TklPlatformComponent* owner);
  void FlashImageClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* LightPanel;
  TklPlatformImage* FlashImage;
  TklPlatformLabel* ProductLabel;
  TklPlatformLabel* ProfessionalLabel;
  TklPlatformLabel* PatternLabel;
  TklPlatformLabel* WelcomeLabel;
  TklPlatformLabel* VersionLabel;
  TklPlatformLabel* DeveloperLabel;
  TklPlatformLabel* NoticeLabel1;
  TklPlatformLabel* NoticeLabel2;

 protected:
  void Constructed() override;
};
