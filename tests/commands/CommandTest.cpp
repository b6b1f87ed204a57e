/*
 * Tests commands and composites mostly without running them in a command manager, by building
 * small trees and calling their methods directly. The tests follow what travels along a tree: the
 * owner, the shared action, the dialog form, the popup menu and the start and hand-over signals.
 * Composites take their children by unique_ptr, so the raw pointers kept here are borrowed. Where
 * an owner is needed, a design manager is set on the command or its root, and the checks read the
 * result back from it.
 */
#include "RecordingCADSystem.h"
#include "commands/KelAction.h"
#include "commands/KelCommand.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelProgress.h"
#include "drawing/KelSelectEntityPacket.h"
#include "model/KestParts.h"
#include "ui/KelDialogForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its hooks and its heard signals.
class CountingCommand : public TklCommand {
 public:
  // The hooks only count and do not call the base; Heard is separate and runs only when a test
  // connects it as a handler.
  void FirstStart() override { ++firstStarts; }
  void Restart() override { ++restarts; }
  void Heard(TklEventObject*, TklSIGArgs*) { ++heard; }
  int firstStarts = 0;
  int restarts = 0;
  int heard = 0;
};

std::unique_ptr<TklCommand> Named(const std::string& name) {
  auto command = std::make_unique<TklCommand>();
  command->SetName(name);
  return command;
}

TEST(Commands, AnEmptyCompositeIsFinishedAndDoneWithNothingToRun) {
  TklCommands composite;
  EXPECT_TRUE(composite.IsFinished());
  EXPECT_TRUE(composite.IsDone());
  EXPECT_EQ(composite.FindExecutableCommand(), nullptr);
}

TEST(Commands, TheExecutableCommandIsTheLastThatCanRun) {
  TklCommands composite;
  TklCommand* a = composite.AddChild(Named("A"));
  TklCommand* b = composite.AddChild(Named("B"));
  TklCommand* c = composite.AddChild(Named("C"));
  // A is complete and C cannot run, so the search for the last runnable child skips C and stops at
  // B.
  a->SetComplete(true);
  c->SetEnabled(false);
  EXPECT_EQ(composite.FindExecutableCommand(), b);
  EXPECT_FALSE(composite.IsDone());
  b->SetCancelled(true);
  EXPECT_EQ(composite.FindExecutableCommand(), nullptr);
  // C was disabled, not completed, yet the composite is done: it is enough that no child can run.
  EXPECT_TRUE(composite.IsDone());
}

TEST(Commands, ThePathJoinsTheNamedComposites) {
  struct Case {
    std::string middleName;
    std::string path;
  };
  // An unnamed composite adds neither a name nor a separator, and the root is unnamed in both
  // cases.
  for (const Case& test : {Case{"Move", "Move > Pick"}, Case{"", "Pick"}}) {
    TklCommands root;
    auto middle = std::make_unique<TklCommands>();
    middle->SetName(test.middleName);
    TklCommand* leaf = middle->AddChild(Named("Pick"));
    root.AddChild(std::move(middle));
    std::string text;
    EXPECT_TRUE(root.GetPathTo(leaf, text));
    EXPECT_EQ(text, test.path);
    TklCommand stranger;
    EXPECT_FALSE(root.GetPathTo(&stranger, text));
  }
}

TEST(Commands, StartRunsTheFirstStartOnceThenRestarts) {
  CountingCommand command;
  for (int i = 0; i < 3; ++i) command.Start();
  EXPECT_EQ(command.firstStarts, 1);
  EXPECT_EQ(command.restarts, 2);
  EXPECT_EQ(command.StartCount(), 3);
  command.Reset();
  EXPECT_EQ(command.StartCount(), 0);
}

TEST(Commands, TheOutermostEscapableAncestorIsFound) {
  // Levels 0 (root) to 3 (leaf); 1 and 3 are escapable.
  TklCommands root;
  auto level1 = std::make_unique<TklCommands>();
  auto level2 = std::make_unique<TklCommands>();
  auto leaf = std::make_unique<TklCommand>();
  level1->SetEscapable(true);
  leaf->SetEscapable(true);
  TklCommand* leafPointer = leaf.get();
  TklCommands* level1Pointer = level1.get();
  level2->AddChild(std::move(leaf));
  level1->AddChild(std::move(level2));
  root.AddChild(std::move(level1));
  // The leaf is escapable itself, but level 1 is further out and wins, although level 2 between
  // them is not escapable.
  EXPECT_EQ(leafPointer->FindEscapableAncestor(), level1Pointer);
  EXPECT_EQ(root.FindEscapableAncestor(), nullptr);
}

TEST(Commands, EachHookKeepsItsOwnHandler) {
  CountingCommand listener;
  TklCommand command;
  command.SetSuspendedHandler(&listener, TklHandler(&listener, TKL_OPERATION(CountingCommand, Heard)));
  command.ClearStartedHandler();
  command.SignalSuspended();
  EXPECT_EQ(listener.heard, 1);
  // Setting the same handler again replaces it; if it were added, the next signal would bring the
  // count to 3.
  command.SetSuspendedHandler(&listener, TklHandler(&listener, TKL_OPERATION(CountingCommand, Heard)));
  command.SignalSuspended();
  EXPECT_EQ(listener.heard, 2);
  command.ClearSuspendedHandler();
  command.SignalSuspended();
  EXPECT_EQ(listener.heard, 2);
}

TEST(Commands, ACompositeStartsWithItsStartingChildOnly) {
  TklCommands composite;
  auto* first = static_cast<CountingCommand*>(composite.AddChild(std::make_unique<CountingCommand>()));
  auto* second = static_cast<CountingCommand*>(composite.AddChild(std::make_unique<CountingCommand>()));
  first->SignalStarted();
  first->SignalStarted();
  // The first child to signal a start becomes the starting child, and its signals are the ones the
  // composite counts.
  EXPECT_EQ(composite.StartCount(), 2);
  second->SignalStarted();
  EXPECT_EQ(composite.StartCount(), 2);

  TklCommands other;
  auto* late = other.AddChild(std::make_unique<CountingCommand>());
  other.AddChild(std::make_unique<CountingCommand>());
  // Its younger sibling is the last child, so being last in the list does not make a command the
  // starting child.
  late->SignalStarted();
  EXPECT_EQ(other.GetStartingChild(), late);
}

TEST(Commands, ThePopupMenuComesFromTheParentAndIsClearedOnTheOwner) {
  auto owner = TklDesignManager::CreateFor(nullptr);
  TklCommands composite;
  composite.SetOwner(owner.get());
  TklEventObject menu;
  composite.SetPopupMenu(&menu);
  TklCommand* child = composite.AddChild(std::make_unique<TklCommand>());
  EXPECT_EQ(child->GetPopupMenu(), &menu);
  EXPECT_EQ(owner->GetPopupMenu(), &menu);
  // The child has no menu of its own; clearing it there still clears the menu shown on the owner.
  child->ClearPopupMenu();
  EXPECT_EQ(owner->GetPopupMenu(), nullptr);
}

TEST(Commands, AHandOverClimbsToEveryCompositeThatLosesControl) {
  TklCommands root;
  auto outer = std::make_unique<TklCommands>();
  auto inner = std::make_unique<TklCommands>();
  TklCommand* from = inner->AddChild(std::make_unique<TklCommand>());
  TklCommand* sibling = inner->AddChild(std::make_unique<TklCommand>());
  TklCommands* innerPointer = inner.get();
  TklCommands* outerPointer = outer.get();
  outer->AddChild(std::move(inner));
  root.AddChild(std::move(outer));
  CountingCommand listener;
  innerPointer->ConnectHandler(&listener, TklSignalKey(innerPointer, TKL_OPERATION(TklCommand, SignalHandedOver)),
                               TklHandler(&listener, TKL_OPERATION(CountingCommand, Heard)));
  // Both commands are inside the inner composite, so it keeps control and signals nothing.
  from->HandOver(sibling);
  EXPECT_EQ(listener.heard, 0);
  TklCommand* elsewhere = root.AddChild(std::make_unique<TklCommand>());
  // The new command is outside the inner composite, which therefore loses control and passes the
  // hand-over on.
  from->HandOver(elsewhere);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_TRUE(outerPointer->Contains(from));
}

// The maker of an action owns it; every command it is handed down to holds
// it by reference. Whatever order the chain goes in, nothing is freed twice
// or used after it is freed.
TEST(Commands, ASharedActionHasOneOwnerInEveryOrderOfEndingTheChain) {
  // The order starts sorted because next_permutation ends the loop when it wraps round to the
  // lowest order; that makes six rounds.
  std::array<int, 3> order{0, 1, 2};
  do {
    auto root = std::make_unique<TklCommands>();
    auto outer = std::make_unique<TklCommands>();
    auto middle = std::make_unique<TklCommands>();
    // Index 0 is the maker and owner of the action. The last slot is filled once the leaf exists.
    std::array<TklCommand*, 3> chain{outer.get(), middle.get(), nullptr};
    outer->SetOwnAction(std::make_unique<TklAction>());
    TklAction* action = outer->GetAction();
    chain[2] = middle->AddChild(std::make_unique<TklCommand>());
    outer->AddChild(std::move(middle));
    root->AddChild(std::move(outer));
    root->HandDownAction(chain[2]);
    for (TklCommand* command : chain) EXPECT_EQ(command->GetAction(), action);
    // Releasing leaves only the outermost holder.
    root->ReleaseSharedAction(chain[2]);
    EXPECT_EQ(chain[2]->GetAction(), nullptr);
    EXPECT_EQ(chain[1]->GetAction(), nullptr);
    EXPECT_EQ(chain[0]->GetAction(), action);
    // Handed down again, so that all three hold the action when they are freed.
    root->HandDownAction(chain[2]);
    // The commands leave the tree, the innermost first, and are then freed
    // in the order of this round.
    std::array<std::unique_ptr<TklCommand>, 3> held;
    // k runs 2, 1, 0, as the test and the decrement happen before the body. Going from the inside
    // out keeps GetParent valid, because the parent is still in the tree.
    for (std::size_t k = 3; k-- > 0;) held[k] = chain[k]->GetParent()->RemoveChild(chain[k]);
    bool ownerFreed = false;
    for (int index : order) {
      held[static_cast<std::size_t>(index)].reset();
      ownerFreed = ownerFreed || index == 0;
      for (const auto& left : held) {
        if (left) {
          // Once index 0 is gone, the others must have dropped the pointer. In the order 1, 0, 2
          // the leaf still holds the action after the first reset and has null after the second.
          EXPECT_EQ(left->GetAction(), ownerFreed ? nullptr : action);
        }
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// Remembers the packets it is handed.
class PickingCommand : public TklCommand {
 public:
  void HandleEntityPicked(TklSelectEntityPacket* packet) override { picked.push_back(packet); }
  std::vector<TklSelectEntityPacket*> picked;
};

TEST(Commands, APickSignalHandsItsPacketToTheCommand) {
  PickingCommand command;
  TklSelectEntityPacket packet;
  TklEventObject other;
  TklSIGArgs* withPacket = TklSIGArgs::TakeTwo(&other, &packet);
  TklSIGArgs* withoutPacket = TklSIGArgs::TakeOne(&other);
  // The packet is found either as the sender itself or as the second argument; this call and the
  // next both deliver it.
  command.HandleEntityPickSignal(&packet, nullptr);
  command.HandleEntityPickSignal(&other, withPacket);
  // Nothing to unpack: the command hears nothing.
  command.HandleEntityPickSignal(&other, withoutPacket);
  command.HandleEntityPickSignal(&other, nullptr);
  // These arguments went straight to the handler and not through a signal, so the test releases
  // them itself.
  ReleaseSignalArgs(withPacket);
  ReleaseSignalArgs(withoutPacket);
  EXPECT_EQ(command.picked, (std::vector<TklSelectEntityPacket*>{&packet, &packet}));
}

// Answers command paths from its own command tree.
class PathOwner : public TklDesignManager {
 public:
  // Replaces the manager's own lookup with one in root, so the status text can be tested without
  // running a command.
  bool FindCommandPath(const TklCommand* command, std::string& text) const override {
    return root.GetPathTo(command, text);
  }
  TklCommands root;
};

TEST(Commands, TheStatusTextIsTheOwnersPathToTheCommand) {
  PathOwner owner;
  auto middle = std::make_unique<TklCommands>();
  middle->SetName("Move");
  TklCommand* leaf = middle->AddChild(Named("Base Point"));
  owner.root.AddChild(std::move(middle));
  owner.root.SetOwner(&owner);
  std::string text;
  // The leaf asks its owner, and the owner asks root for the path. The leaf has the owner through
  // root, which got it after the tree was built.
  EXPECT_TRUE(leaf->GetStatusText(text));
  EXPECT_EQ(text, "Move > Base Point");
  // Without owner, or with one that runs no commands, there is no text.
  TklCommand lone;
  lone.SetName("Lone");
  EXPECT_FALSE(lone.GetStatusText(text));
  auto plain = TklDesignManager::CreateFor(nullptr);
  lone.SetOwner(plain.get());
  EXPECT_FALSE(lone.GetStatusText(text));
}

TEST(Commands, TheOwnerMakesEntitiesThatHearPicksOnlyWhenAskedTo) {
  LineDesign design;
  Partyp* first = AddLinePart(design, 0.0);
  Partyp* second = AddLinePart(design, 10.0);
  auto owner = TklDesignManager::CreateFor(&design);
  TklCommand command;
  TklParts parts;
  parts.AddPart(second);
  // Without an owner there is no design to make entities from, and the calls return null.
  EXPECT_EQ(command.OwnerDesignEntities(), nullptr);
  EXPECT_EQ(command.OwnerPartsEntities(parts), nullptr);
  EXPECT_EQ(command.OwnerPickablePartsEntities(parts), nullptr);
  command.SetOwner(owner.get());

  auto whole = command.OwnerDesignEntities();
  ASSERT_EQ(whole->Count(), 2);
  EXPECT_EQ(whole->Items(0)->Owner(), first);
  EXPECT_EQ(whole->Items(1)->Owner(), second);
  // The round without picks comes first, while nothing is selected yet; the other way round, the
  // earlier selection would still be there.
  for (bool pickable : {false, true}) {
    auto entities = pickable ? command.OwnerPickablePartsEntities(parts) : command.OwnerPartsEntities(parts);
    ASSERT_EQ(entities->Count(), 1);
    TklEntity* group = entities->Items(0);
    EXPECT_EQ(group->Owner(), second);
    TklSelectEntityPacket packet;
    packet.SetBestHit(owner->FindPartEntity(second));
    // The hit is reported by the group just made, while the packet names the owner's own entity of
    // the part.
    group->SignalHit(TklSIGArgs::TakeTwo(group, &packet));
    EXPECT_EQ(owner->SingleSelectedPart(), pickable ? second : nullptr);
  }
  // A hit on the whole design's tree reaches no one either.
  owner->SetSelectedParts(TklParts());
  TklSelectEntityPacket packet;
  packet.SetBestHit(owner->FindPartEntity(first));
  whole->Items(0)->SignalHit(TklSIGArgs::TakeTwo(whole->Items(0), &packet));
  EXPECT_FALSE(owner->AnySelected());

  TklProgress progress;
  TklProgress secondProgress;
  EXPECT_EQ(command.OwnerProgress(), nullptr);
  owner->SetProgress(&progress);
  owner->SetSecondProgress(&secondProgress);
  EXPECT_EQ(command.OwnerProgress(), &progress);
  EXPECT_EQ(command.OwnerSecondProgress(), &secondProgress);
}

// Counts focus requests and dialog-form changes.
class FormListener : public TklEventObject {
 public:
  void Focus(TklEventObject*, TklSIGArgs*) { ++focus; }
  void FormChanged(TklEventObject*, TklSIGArgs*) { ++formChanges; }
  int focus = 0;
  int formChanges = 0;
};

TklDialogForm* MakeForm() { return TklMessengerFrame::Create<TklDialogForm>(nullptr); }

TEST(Commands, TheDialogFormIsSharedDownTheChainAndShownOnceOnTheOwner) {
  auto owner = TklDesignManager::CreateFor(nullptr);
  FormListener listener;
  owner->ConnectHandler(&listener, TklSignalKey(owner.get(), TKL_OPERATION(TklDesignManager, SignalDialogFormChanged)),
                        TklHandler(&listener, TKL_OPERATION(FormListener, FormChanged)));
  TklCommands root;
  root.SetOwner(owner.get());
  auto* outer = static_cast<TklCommands*>(root.AddChild(std::make_unique<TklCommands>()));
  auto* middle = static_cast<TklCommands*>(outer->AddChild(std::make_unique<TklCommands>()));
  TklCommand* leaf = middle->AddChild(std::make_unique<TklCommand>());
  EXPECT_EQ(leaf->OutermostWithDialogForm(), leaf);
  EXPECT_EQ(leaf->OutermostDialogForm(), nullptr);
  leaf->ShowDialogForm();
  leaf->HideDialogForm();
  EXPECT_EQ(listener.formChanges, 0);

  std::unique_ptr<TklDialogForm> form(MakeForm());
  // The form goes down from the command it is set on, not up: the leaf gets it, outer does not.
  middle->SetDialogForm(form.get());
  EXPECT_EQ(leaf->GetDialogForm(), form.get());
  EXPECT_EQ(outer->GetDialogForm(), nullptr);
  EXPECT_EQ(leaf->OutermostWithDialogForm(), middle);
  EXPECT_EQ(leaf->OutermostDialogForm(), form.get());

  leaf->ShowDialogForm();
  // The form is already shown, so the second call raises no further change.
  middle->ShowDialogForm();
  EXPECT_EQ(owner->GetDialogForm(), form->GetMessenger());
  EXPECT_EQ(listener.formChanges, 1);
  leaf->HideDialogForm();
  EXPECT_EQ(owner->GetDialogForm(), nullptr);
  EXPECT_EQ(listener.formChanges, 2);

  // The form's primary signal asks for focus; after release it is not heard.
  middle->SetFocusHandler(&listener, TklHandler(&listener, TKL_OPERATION(FormListener, Focus)));
  form->RaisePrimarySignal();
  form->RaiseSecondarySignal();
  EXPECT_EQ(listener.focus, 1);
  root.ReleaseDialogForm();
  EXPECT_EQ(leaf->GetDialogForm(), nullptr);
  form->RaisePrimarySignal();
  EXPECT_EQ(listener.focus, 1);
}

TEST(Commands, ACompositesHintIsItsExecutableCommandsThenItsFormsThenItsOwn) {
  TklCommands composite;
  composite.SetHint("Move the parts");
  TklCommand* child = composite.AddChild(std::make_unique<TklCommand>());
  // The child is executable but has neither hint nor form, so the composite falls back on its own
  // hint.
  EXPECT_EQ(composite.FindHint(), "Move the parts");
  std::unique_ptr<TklDialogForm> form(MakeForm());
  form->SetHelpKeyword("Moving");
  child->SetDialogForm(form.get());
  EXPECT_EQ(composite.FindHint(), "Moving");
  child->SetHint("Pick the base point");
  EXPECT_EQ(composite.FindHint(), "Pick the base point");
  child->SetComplete(true);
  // A completed child is no longer executable, so its hint and its form are skipped.
  EXPECT_EQ(composite.FindHint(), "Move the parts");
}

TEST(Commands, AFormFreedElsewhereIsForgottenAndOneTheCommandDisposesGoesWithIt) {
  TklCommand command;
  std::unique_ptr<TklDialogForm> form(MakeForm());
  command.SetDialogForm(form.get());
  form.reset();
  EXPECT_EQ(command.GetDialogForm(), nullptr);

  // Under the address sanitizer a leak or a second free would fail here.
  for (bool disposer : {true, false}) {
    auto owning = std::make_unique<TklCommand>();
    TklDialogForm* own = MakeForm();
    // Exactly one side owns the form: with a disposer the command frees it, otherwise kept does.
    // Holding it in both would free it twice.
    std::unique_ptr<TklDialogForm> kept(disposer ? nullptr : own);
    if (disposer) own->SetDisposer(owning.get());
    owning->SetDialogForm(own);
    owning.reset();
    if (!disposer) {
      // Reads the form after the command is gone, which works only if the command left it alone.
      EXPECT_NE(kept->GetMessenger(), nullptr);
    }
  }
}

}  // namespace
