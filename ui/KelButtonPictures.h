#pragma once
// The tool button pictures of the windows below the program's shell. The
// pictures are compiled into the shell, which names their source when it
// starts, before any window is made; until then, and in a program without
// it, there is no picture and a button shows its caption.

#include <string>

class TklButtonPictures {
 public:
  // The resource of the picture of that name ("pan-view"), for
  // TklPlatformPressButton::SetPicture.
  using Source = std::string (*)(const std::string& name);
  static void SetSource(Source source);
  // The picture's resource, or "" without a source.
  static std::string Of(const std::string& name);
};
