// The status bar is one for the whole program, written by the command
// manager of every window and of every dialog's own panels: a manager
// clears only the text it wrote last, so a dialog closing after its
// window's command started leaves that command's text standing.

#include "commands/managers/KelDesignManager.h"
#include "commands/KelCommandManager.h"
#include "commands/KelManagedCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LastTextDisplayer : public TklCommandDisplayer {
 public:
  LastTextDisplayer() { RegisterDisplayer(this); }
  void ShowText(const std::string& text) override { Shown = text; }
  std::string Shown = "(nothing shown)";
};

std::unique_ptr<TklCommand> WaitingCommand(const std::string& name) {
  auto command = std::make_unique<TklManagedCommand>(0);
  command->SetName(name);
  return command;
}

}  // namespace

TEST(StatusWriter, ADialogsManagerGoingAfterTheWindowsCommandStartedLeavesItsText) {
  LastTextDisplayer status;
  auto window = TklDesignManager::CreateFor(nullptr);
  auto dialog = TklDesignManager::CreateFor(nullptr);
  dialog->RunCommand(WaitingCommand("Select Node"));
  EXPECT_EQ(status.Shown, "Select Node");
  TklCommand* match = window->RunCommand(WaitingCommand("Match Object"));
  EXPECT_EQ(status.Shown, "Match Object");
  dialog.reset();
  EXPECT_EQ(status.Shown, "Match Object");
  // The window's own command leaving with none to follow empties its text.
  window->CompleteCommand(match);
  EXPECT_EQ(window->GetCurrentCommand(), nullptr);
  EXPECT_EQ(status.Shown, "");
}

TEST(StatusWriter, AManagerThatGoesIsForgottenAsTheWriter) {
  LastTextDisplayer status;
  auto first = TklDesignManager::CreateFor(nullptr);
  first->RunCommand(WaitingCommand("Pick"));
  EXPECT_EQ(status.Shown, "Pick");
  // Going, it clears its own text and is forgotten.
  first.reset();
  EXPECT_EQ(status.Shown, "");
  TklCommandDisplayer::DisplayText("Other");
  auto second = TklDesignManager::CreateFor(nullptr);
  TklCommand* command = second->RunCommand(WaitingCommand("Step"));
  EXPECT_EQ(status.Shown, "Step");
  TklCommandDisplayer::DisplayText("Shown by no manager");
  second->CompleteCommand(command);
  EXPECT_EQ(status.Shown, "Shown by no manager");
}
