#pragma once
// The program's own pictures, compiled into it: the splash picture, the
// program icon, which every window of the program shows in its title bar,
// and the pictures of the tool buttons.

#include <string>

class QPixmap;

class TklProgramPictures {
 public:
  // 585 x 356, the splash window's size.
  static QPixmap Splash();
  static QPixmap Icon();
  // The resource of the tool button picture of that name ("weld-all"), for
  // TklPlatformPressButton::SetPicture; an unknown name reads as no picture.
  static std::string ButtonPicture(const std::string& name);
  // Makes the icon the one every window shows, unless another was set, and
  // names the source of the button pictures of the libraries below.
  static void StartModule();
};
