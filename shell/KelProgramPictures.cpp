#include "shell/KelProgramPictures.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformPictures.h"
#include "ui/KelButtonPictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

// The resources live in this static library: naming them here keeps them
// in the program, and makes them known before the first picture is read.
// Outside any namespace, as the resource's initializer is.
static void InitProgramPictures() {
  static const bool done = [] {
    Q_INIT_RESOURCE(program_pictures);
    Q_INIT_RESOURCE(button_pictures);
    return true;
  }();
  (void)done;
}

QPixmap TklProgramPictures::Splash() {
  InitProgramPictures();
  return ReadPicture(QStringLiteral(":/arclume/splash.png"));
}

QPixmap TklProgramPictures::Icon() {
  InitProgramPictures();
  return ReadPicture(QStringLiteral(":/arclume/icon.png"));
}

std::string TklProgramPictures::ButtonPicture(const std::string& name) {
  InitProgramPictures();
  return ":/arclume/buttons/" + name + ".png";
}

void TklProgramPictures::StartModule() {
  TklButtonPictures::SetSource(&TklProgramPictures::ButtonPicture);
  if (!TklPlatformApplication::Instance()) return;
  // Windows without an icon of their own, child windows included, show the
  // application's.
  QApplication::setWindowIcon(QIcon(Icon()));
}
