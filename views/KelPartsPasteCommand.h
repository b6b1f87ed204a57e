#pragma once
// Pasting and inserting end here: the "Paste Parts" window asks for the
// node of the incoming design the parts are held at, then the parts hang
// on the cursor, held there, until the user places them in the target
// design, linked to a picked node. The incoming design belongs to the paste
// command alone and goes with it, whether it completes or is escaped.
//
// Windowed: the form command shows a form. Main thread only.

#include "commands/KelManagedCommands.h"

#include <memory>

class Assemblytyp;
class LinkNodetyp;
class TklParts;
class TklPartMoveCommand;
class TPartsPasteForm;

class TklPasteFormCommand : public TklManagedCommand {
 public:
  // The form shows the incoming design, which stays the caller's.
  explicit TklPasteFormCommand(Assemblytyp* incoming, std::uint8_t connectFlags = 0);
  // Releases the form, let go of the design first.
  ~TklPasteFormCommand() override;

  TPartsPasteForm* GetForm() const { return form_; }
  LinkNodetyp* GetChosenNode() const;
  // OK fires SignalNodeChosen and finishes; anything else escapes the
  // command that holds this one.
  void AfterSwitch() override;
  virtual void SignalNodeChosen(TklSIGArgs* callerArgs = nullptr);
  void HandleFormGone(TklEventObject* sender, TklSIGArgs* args);

 private:
  TPartsPasteForm* form_ = nullptr;
};

class TklPartsPasteCommand : public TklManagedCommands {
 public:
  TklPartsPasteCommand(std::unique_ptr<Assemblytyp> incoming, std::uint8_t connectFlags, Assemblytyp* target);
  // The children go first, then the incoming design with what is left of
  // its parts.
  ~TklPartsPasteCommand() override;

  // The maker the design clipboard runs; registered at start-up.
  static std::unique_ptr<TklCommand> Make(std::unique_ptr<Assemblytyp> incoming, Assemblytyp* target);
  static void StartModule();
  static void StopModule();

  Assemblytyp* GetIncomingDesign() const { return incoming_.get(); }
  TklPasteFormCommand* GetFormCommand() const { return formCommand_; }
  TklPartMoveCommand* GetMoveCommand() const { return moveCommand_; }
  LinkNodetyp* GetChosenNode() const { return chosenNode_; }

  // The drag is anchored at the chosen node.
  virtual void HandleNodeChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleMoveCompleted(TklEventObject* sender, TklSIGArgs* args) {
    (void)sender;
    (void)args;
  }

 private:
  TklPasteFormCommand* formCommand_ = nullptr;  // a child
  TklPartMoveCommand* moveCommand_ = nullptr;   // a child
  std::unique_ptr<Assemblytyp> incoming_;
  LinkNodetyp* chosenNode_ = nullptr;
  std::unique_ptr<TklParts> incomingParts_;
};
