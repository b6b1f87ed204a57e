#pragma once
// The base form of the child windows inside the main window's document area.
// A closed child frees itself (its messenger first); the design child
// overrides the close and the two save hooks.

#include "ui/KelMessengerForm.h"

#include <string>

class TMDIChild : public TklMessengerForm {
 public:
  explicit TMDIChild(TklPlatformComponent* owner);

  // Sets the close action to free.
  virtual void HandleClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void Save() {}
  virtual void SaveToFile(const std::string& /*fileName*/) {}

 protected:
  void Constructed() override;
};
