#pragma once
// The program's own pictures, compiled into it: the splash picture and the
// program icon, which every window of the program shows in its title bar.

class QPixmap;

class TklProgramPictures {
 public:
  // 585 x 356, the splash window's size.
  static QPixmap Splash();
  static QPixmap Icon();
  // Makes the icon the one every window shows, unless another was set.
  static void StartModule();
};
