/*
 * Keeps one program-wide picture source in a function-local static and passes each name to it,
 * answering an empty string while none is set.
 */
#include "ui/KelButtonPictures.h"

namespace {

TklButtonPictures::Source& ButtonPictureSource() {
  static TklButtonPictures::Source source = nullptr;
  return source;
}

}  // namespace

void TklButtonPictures::SetSource(Source source) { ButtonPictureSource() = source; }

std::string TklButtonPictures::Of(const std::string& name) {
  return ButtonPictureSource() ? ButtonPictureSource()(name) : std::string();
}
