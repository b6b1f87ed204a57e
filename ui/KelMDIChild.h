#pragma once
// The base form of the child windows inside the main window's document area.
// A closed child frees itself (its messenger first); the design child
// overrides the close and the two save hooks. The close state tells the main
// window how the last close went: 0 running, 1 refused, 2 will be freed.
// Closing several windows at once asks each window's question ahead, before
// any of them closes; a window answered so closes without asking again.

#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <string>

class TMDIChild : public TklMessengerForm {
 public:
  explicit TMDIChild(TklPlatformComponent* owner);

  // Sets the close action to free.
  virtual void HandleClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void Save() {}
  virtual void SaveToFile(const std::string& /*fileName*/) {}
  // A refused close query sets 1; a close that frees the child 2.
  bool CloseQuery() override;
  std::uint8_t CloseState() const { return closeState_; }
  void SetCloseState(std::uint8_t state) { closeState_ = state; }
  // Asks the window's close question ahead of its close: true when it may
  // close, and its next close asks nothing; false keeps it (close state 1).
  bool AnswerCloseAhead();
  bool CloseAnswered() const { return closeAnswered_; }
  // The close the answer was for did not come: the next close asks again.
  void ForgetCloseAnswer() { closeAnswered_ = false; }

 protected:
  // The question the window's close asks: true when it may close. None here.
  virtual bool ConfirmClose() { return true; }
  void Constructed() override;
  void DoClose(TklCloseAction& action) override;

 private:
  std::uint8_t closeState_ = 0;
  bool closeAnswered_ = false;
};
