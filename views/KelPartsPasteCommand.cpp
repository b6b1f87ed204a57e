/*
 * Runs a paste as two child commands: a modal form that picks the holding node, then a move that
 * places the parts. The form command fires SignalNodeChosen, the parent passes the node to the
 * move, and only then does the form command finish and give way. The parent owns the incoming
 * design, which the form, the move and the part list merely use, so it has to outlive them.
 */
#include "views/KelPartsPasteCommand.h"

#include "commands/managers/KelDesignClipboard.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "views/KelPartsPasteForm.h"

TklPasteFormCommand::TklPasteFormCommand(Assemblytyp* incoming, std::uint8_t connectFlags)
    : TklManagedCommand(connectFlags) {
  // Created without an owner, so the destructor has to release it, unless the form goes first and
  // HandleFormGone clears the pointer.
  form_ = TklMessengerForm::Create<TPartsPasteForm>(nullptr);
  form_->GetMessenger()->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPasteFormCommand, HandleFormGone)));
  form_->SetDesign(incoming);
}

TklPasteFormCommand::~TklPasteFormCommand() {
  if (!form_) return;
  TPartsPasteForm* form = form_;
  // Disconnected first, so that the release below does not call back into a dying command.
  form->GetMessenger()->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPasteFormCommand, HandleFormGone)));
  form_ = nullptr;
  // The form is freed later; the design may go before it.
  form->SetDesign(nullptr);
  TklMessengerForm::ReleaseForm(form);
}

LinkNodetyp* TklPasteFormCommand::GetChosenNode() const { return form_ ? form_->GetNode() : nullptr; }

void TklPasteFormCommand::AfterSwitch() {
  if (form_ && form_->Execute()) {
    // Signalled before Finish, because the move must have its node by the time its turn comes.
    SignalNodeChosen();
    Finish();
    return;
  }
  if (TklDesignManager* manager = GetCommandDesignManager()) manager->Escape();
}

void TklPasteFormCommand::SignalNodeChosen(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklPasteFormCommand, SignalNodeChosen)));
}

void TklPasteFormCommand::HandleFormGone(TklEventObject*, TklSIGArgs*) { form_ = nullptr; }

TklPartsPasteCommand::TklPartsPasteCommand(std::unique_ptr<Assemblytyp> incoming, std::uint8_t connectFlags,
                                           Assemblytyp* target)
    : TklManagedCommands(connectFlags), incoming_(std::move(incoming)), incomingParts_(std::make_unique<TklParts>()) {
  SetEscapable(true);
  // The parameter has been moved from by now, so the member is used from here on.
  auto form = std::make_unique<TklPasteFormCommand>(incoming_.get(), connectFlags);
  formCommand_ = form.get();
  formCommand_->ConnectHandler(this, TklSignalKey(formCommand_, TKL_OPERATION(TklPasteFormCommand, SignalNodeChosen)),
                               TklHandler(this, TKL_OPERATION(TklPartsPasteCommand, HandleNodeChosen)));
  // Filled before the move is created from it. The move starts with a null node and gets the real
  // one in HandleNodeChosen.
  if (incoming_) incoming_->AddAllPartsTo(*incomingParts_);
  std::unique_ptr<TklPartMoveCommand> move = TklPartMoveCommand::Create(target, *incomingParts_, nullptr, connectFlags);
  moveCommand_ = move.get();
  moveCommand_->ConnectHandler(this, TklSignalKey(moveCommand_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
                               TklHandler(this, TKL_OPERATION(TklPartsPasteCommand, HandleMoveCompleted)));
  // The child added last runs first: the form, then the move.
  AddChild(std::move(move));
  AddChild(std::move(form));
}

TklPartsPasteCommand::~TklPartsPasteCommand() {
  formCommand_ = nullptr;
  moveCommand_ = nullptr;
  while (!IsEmpty()) (void)PopLastChild();
  incomingParts_.reset();
  incoming_.reset();
}

std::unique_ptr<TklCommand> TklPartsPasteCommand::Make(std::unique_ptr<Assemblytyp> incoming, Assemblytyp* target) {
  return std::make_unique<TklPartsPasteCommand>(std::move(incoming), 0, target);
}

void TklPartsPasteCommand::StartModule() {
  TPartsPasteForm::StartModule();
  TklDesignClipboard::SetPasteCommandMaker(&TklPartsPasteCommand::Make);
}

void TklPartsPasteCommand::StopModule() {
  // A maker that someone else has set since is left in place.
  if (TklDesignClipboard::GetPasteCommandMaker() == &TklPartsPasteCommand::Make)
    TklDesignClipboard::SetPasteCommandMaker(nullptr);
}

void TklPartsPasteCommand::HandleNodeChosen(TklEventObject*, TklSIGArgs*) {
  chosenNode_ = formCommand_ ? formCommand_->GetChosenNode() : nullptr;
  if (moveCommand_) moveCommand_->SetFromNode(chosenNode_);
}
