#pragma once
// The base of every menu-and-toolbar frame. A frame made through Create
// joins the application's toolbar-host broadcast and answers it by
// announcing itself, so the main window finds every toolbar frame that
// exists; the connection lasts as long as the frame's messenger. A frame
// made through CreateDetached never answers.

#include "ui/KelMessengerForm.h"

#include <string>
#include <utility>

class TklComponentFrame : public TklMessengerFrame {
 public:
  explicit TklComponentFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {}

  // Translated, with a messenger, and joined to the broadcast.
  template <class Frame = TklComponentFrame, class... Args>
  static Frame* Create(TklPlatformComponent* owner, Args&&... args) {
    Frame* frame = TklMessengerFrame::Create<Frame>(owner, std::forward<Args>(args)...);
    try {
      frame->JoinToolbarHost();
    } catch (...) {
      delete frame;
      throw;
    }
    return frame;
  }
  // Translated, with a messenger, outside the broadcast.
  template <class Frame = TklComponentFrame, class... Args>
  static Frame* CreateDetached(TklPlatformComponent* owner, Args&&... args) {
    return TklMessengerFrame::Create<Frame>(owner, std::forward<Args>(args)...);
  }

  // Handler of the broadcast [host form, toolbar panel]: the second argument
  // must be a panel (anything else raises); announces this frame through the
  // application's SignalComponentFrameAvailable.
  virtual void AnswerToolbarHost(TklEventObject* sender, TklSIGArgs* args);
  // The placeholder replaced in the captions and hints of the frame's own
  // menu items and tool buttons.
  virtual void SubstituteInMenuTexts(const std::string& placeholder, const std::string& value);
  // Connected to the broadcast now.
  bool IsJoinedToToolbarHost() const;

 private:
  void JoinToolbarHost();
};
