/*
 * Shows the splash window with its picture and product texts, and closes it by a timer that ticks
 * once. The base form holds the timing: showing it starts the timer, the tick closes the window,
 * and closing asks for the form to be freed. The derived form adds the picture and the labels in
 * its constructor and fills in the remaining captions in Constructed. Two keyed texts are shared
 * through a function-local static that StartModule fills, so the module must be started before a
 * product splash is built.
 */
#include "shell/KelSplash.h"

#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformTimer.h"
#include "shell/KelProgramPictures.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelTranslationManager.h"

#include <QPixmap>

namespace {

struct TklSplashTexts {
  TklText* Version = nullptr;
  TklText* DevelopedBy = nullptr;
};

TklSplashTexts& SplashTexts() {
  static TklSplashTexts texts;
  return texts;
}

// The splash picture is a dark drafting sheet: its texts are light.
constexpr TklColor kSplashTextColor = 0x00FFFFFF;
constexpr TklColor kSplashSubtleColor = 0x00F0D8C0;

// A label laid over the picture, sized to its caption in its font.
TklPlatformLabel* MakeSplashLabel(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                  const std::string& caption, int left, int top, TklFont font,
                                  TklColor color = kSplashTextColor) {
  auto* label = new TklPlatformLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  label->SetFont(font);
  label->SetFontColor(color);
  label->SetBounds(left, top, 400, 20);
  label->SetCaption(caption);
  return label;
}

TklFont SplashFont(double size, bool bold = false, bool italic = false) {
  TklFont font;
  font.Size = size;
  font.Bold = bold;
  font.Italic = italic;
  return font;
}

}  // namespace

// Base ---------------------------------------------------------------------------------

TSplashBaseForm::TSplashBaseForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("SplashBaseForm");
  SetBorderless(true);
  SetClientSize(585, 356);
  Timer1 = new TklPlatformTimer(this);
  Timer1->SetName("Timer1");
  // Off until FormShow, so the time is counted from when the window appears and not from when it
  // is built.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(kShortestTime);
}

// Sets the final interval in place of the shortest time put in by the constructor. An override has
// to call this version, as TSplashForm does, or the timer has no handler and the window does not
// close by itself.
void TSplashBaseForm::Constructed() {
  TklMessengerForm::Constructed();
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TSplashBaseForm, FormShow)));
  SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TSplashBaseForm, FormClose)));
  SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TSplashBaseForm, FormKeyDown)));
  Timer1->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TSplashBaseForm, Timer1Timer)));
  Timer1->SetInterval(SplashTime());
  CenterOnScreen();
}

// Without the switch the text is "0", which gives 3600. A value of 5000 gives 5000, while 1000,
// 3600 or a text that is not a number gives 3600.
int TSplashBaseForm::SplashTime() {
  // Anything but a number larger than the shortest time leaves it.
  std::int32_t value = 0;
  const std::string text = TklSwitches::SwitchValue("-splashtime", "0");
  // A true result from ParseInteger means the text could not be read, so value is looked at only
  // after a good parse.
  if (TklSwitches::ParseInteger(text, value) || value <= kShortestTime) return kShortestTime;
  return value;
}

void TSplashBaseForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Painted before the timer starts, so that drawing does not use up display time.
  Repaint();
  Timer1->SetEnabled(true);
}

// The form does not outlive its closing, so whoever shows it must not use the pointer afterwards.
void TSplashBaseForm::FormClose(TklPlatformComponent*, TklPlatformEventArgs& args) { args.Action = TklCloseAction::Free; }

void TSplashBaseForm::Timer1Timer(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Stopped first so that no second tick arrives while the window is closing.
  Timer1->SetEnabled(false);
  Close();
}

void TSplashBaseForm::FormMouseDown(TklPlatformComponent*, TklPlatformEventArgs&) {}

void TSplashBaseForm::FormKeyDown(TklPlatformComponent*, TklPlatformEventArgs&) {}

const TklText* TSplashBaseForm::VersionText() { return SplashTexts().Version; }

const TklText* TSplashBaseForm::DevelopedByText() { return SplashTexts().DevelopedBy; }

// Without a platform application the two texts are still created, but the form class is not
// registered.
void TSplashBaseForm::StartModule() {
  SplashTexts().Version = CurrentTextClass::CreateText("VERSION_STR", "Version");
  SplashTexts().DevelopedBy = CurrentTextClass::CreateText("DEVELOPED_BY_STR", "Developed By:");
  // "-noexe" and "-show" are accepted and change nothing.
  if (TklPlatformApplication::Instance()) TklTranslationManager::Instance()->RegisterFormClass<TSplashBaseForm>();
}

// Product splash ---------------------------------------------------------------------------

TSplashForm::TSplashForm(TklPlatformComponent* owner) : TSplashBaseForm(owner) {
  SetName("SplashForm");
  LightPanel = new TklPlatformPanel(this);
  LightPanel->SetName("LightPanel");
  LightPanel->SetParent(this);
  LightPanel->SetAlign(TklAlign::Client);
  LightPanel->SetBevelOuter(TklPanelBevel::None);
  LightPanel->SetColor(0x003E220C);
  FlashImage = new TklPlatformImage(this);
  FlashImage->SetName("FlashImage");
  FlashImage->SetParent(LightPanel);
  // Aligned to the whole panel and stretched, so the picture fills the 585 by 356 client area
  // whatever its own size.
  FlashImage->SetAlign(TklAlign::Client);
  FlashImage->SetStretch(true);
  FlashImage->SetPicture(TklProgramPictures::Splash());
  // The texts stand on the left of the picture, the notices on its foot.
  WelcomeLabel = MakeSplashLabel(this, LightPanel, "WelcomeLabel", "Welcome To", 26, 22, SplashFont(12));
  ProductLabel = MakeSplashLabel(this, LightPanel, "ProductLabel", "Arclume ", 20, 40, SplashFont(34, true, true));
  ProfessionalLabel = MakeSplashLabel(this, LightPanel, "ProfessionalLabel", " Professional  ", 22, 100,
                                      SplashFont(18, true), 0x0048B0FF);
  PatternLabel = MakeSplashLabel(this, LightPanel, "PatternLabel", "Pattern Unfolding Software", 26, 136,
                                 SplashFont(12));
  VersionLabel = MakeSplashLabel(this, LightPanel, "VersionLabel", "", 26, 206, SplashFont(9), kSplashSubtleColor);
  DeveloperLabel = MakeSplashLabel(this, LightPanel, "DeveloperLabel", "", 26, 226, SplashFont(9), kSplashSubtleColor);
  NoticeLabel1 = MakeSplashLabel(this, LightPanel, "NoticeLabel1", "", 26, 306, SplashFont(8), kSplashSubtleColor);
  NoticeLabel2 = MakeSplashLabel(this, LightPanel, "NoticeLabel2", "", 26, 324, SplashFont(8), kSplashSubtleColor);
}

void TSplashForm::Constructed() {
  TSplashBaseForm::Constructed();
  // The two text accessors can return null and are dereferenced unchecked here, so StartModule
  // must have run by now.
  VersionLabel->SetCaption(VersionText()->GetText() + " " + TklVersion::VersionText());
  DeveloperLabel->SetCaption(DevelopedByText()->GetText() + " " + kDeveloper);
  NoticeLabel1->SetCaption("Copyright " + std::string(kDeveloper) + ". All rights reserved.");
  NoticeLabel2->SetCaption("This program is protected by copyright law and international treaties.");
  // One event value serves the labels below; a press on one of them goes through FlashImageClick
  // to the virtual ClickHook, which a derived form can override.
  const TklPlatformEvent click(this, TKL_OPERATION(TSplashForm, FlashImageClick));
  for (TklPlatformLabel* label :
       {ProductLabel, ProfessionalLabel, PatternLabel, WelcomeLabel, VersionLabel, DeveloperLabel, NoticeLabel1})
    label->SetEvent("OnMouseDown", click);
}

void TSplashForm::FlashImageClick(TklPlatformComponent*, TklPlatformEventArgs&) { ClickHook(); }
