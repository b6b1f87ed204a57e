#pragma once
// The base form of the child windows inside the main window's document area.
// A closed child frees itself (its messenger first); the design child
// overrides the close and the two save hooks. The close state tells the main
// window how the last close went: 0 running, 1 refused, 2 will be freed.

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

 protected:
  void Constructed() override;
  void DoClose(TklCloseAction& action) override;

 private:
  std::uint8_t closeState_ = 0;
};
