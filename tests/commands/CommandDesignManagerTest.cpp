/*
 * Drives a design manager through its commands and checks what reaches the outside: redraws,
 * selection, caption, escape flag and signals. The tests run a plain command at the bottom of the
 * chain, put another one over it where needed, and then act on the manager or on the command
 * itself. A small listener counts signals, so its counts are running totals, not per step. Command
 * pointers kept by the tests are borrowed, since RunCommand takes the ownership.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/KelManagedCommands.h"
#include "drawing/KelSelectEntityPacket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the signals it hears and keeps the first argument of the last.
class HeardCounter : public TklEventObject {
 public:
  // A signal without arguments, or one whose first argument holds no object, leaves null here, so
  // last can go from a command back to null.
  void Heard(TklEventObject*, TklSIGArgs* args) {
    ++count;
    last = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  }
  void Listen(TklEventObject& source, const TklSignalKey& signal) {
    source.ConnectHandler(this, signal, TklHandler(this, TKL_OPERATION(HeardCounter, Heard)));
  }
  int count = 0;
  TklObject* last = nullptr;
};

// A bottom command that never ends by itself and takes no picks.
class IdleCommand : public TklCommand {};

TEST(CommandDesignManager, RegenerateOnlyRedisplaysTheCurrentCommand) {
  LineDesign design;
  AddLinePart(design, 0.0);
  AddLinePart(design, 10.0);
  auto manager = TklDesignManager::CreateFor(&design);
  RecordingCADSystem cad;
  manager->SetCADSystem(&cad);
  TklEntities* tree = manager->GetEntities();

  // Without a command the whole display is made anew and pushed.
  manager->Regenerate();
  EXPECT_NE(manager->GetEntities(), tree);
  EXPECT_EQ(cad.calls.back(), "redraw");

  TklCommand* command = manager->RunCommand(std::make_unique<IdleCommand>());
  HeardCounter redisplays;
  command->SetRedisplayHandler(&redisplays, TklHandler(&redisplays, TKL_OPERATION(HeardCounter, Heard)));
  // Drops the redraw recorded by the first Regenerate, so an empty list later proves that the
  // second one pushed nothing.
  cad.calls.clear();
  tree = manager->GetEntities();
  manager->Regenerate();
  EXPECT_EQ(redisplays.count, 1);
  EXPECT_EQ(manager->GetEntities(), tree);
  EXPECT_TRUE(cad.calls.empty());
}

TEST(CommandDesignManager, APickDuringAManagedCommandFinishesItAndSelectsNothing) {
  LineDesign design;
  Partyp* part = AddLinePart(design, 0.0);
  auto manager = TklDesignManager::CreateFor(&design);
  TklCommand* bottom = manager->RunCommand(std::make_unique<IdleCommand>());
  TklCommand* command = manager->RunCommand(std::make_unique<TklManagedCommand>());
  ASSERT_EQ(manager->GetCurrentCommand(), command);
  TklSelectEntityPacket packet;
  packet.SetBestHit(manager->FindPartEntity(part));
  // As the part's group reports a hit.
  packet.BestHit()->SignalHit(TklSIGArgs::TakeTwo(packet.BestHit(), &packet));
  // The managed command sets the flag to 1 to mark the hit as handled, which keeps the design
  // manager from toggling the part as well.
  EXPECT_EQ(packet.SecondFlag(), 1);
  EXPECT_TRUE(command->IsComplete());
  EXPECT_EQ(manager->GetCurrentCommand(), bottom);
  EXPECT_FALSE(manager->AnySelected());

  // The bottom command takes no picks: the design manager toggles the part.
  packet.SetSecondFlag(0);
  packet.BestHit()->SignalHit(TklSIGArgs::TakeTwo(packet.BestHit(), &packet));
  EXPECT_EQ(manager->SingleSelectedPart(), part);
}

TEST(CommandDesignManager, TheCaptionIsTheFirstHintOfTheChainElseTheStoredCaption) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  manager->SetCaption("Design 1");
  EXPECT_EQ(manager->FindCaption(), "Design 1");
  TklCommand* top = manager->RunCommand(std::make_unique<IdleCommand>());
  top->SetHint("Select parts");
  auto composite = std::make_unique<TklCommands>();
  TklCommand* leaf = composite->AddChild(std::make_unique<IdleCommand>());
  manager->RunCommand(std::move(composite));
  ASSERT_EQ(manager->GetCurrentCommand(), leaf);
  // Neither the leaf nor its composite has a hint yet, so the search goes back to the command that
  // was started before them.
  EXPECT_EQ(manager->FindCaption(), "Select parts");
  leaf->SetHint("Pick a point");
  EXPECT_EQ(manager->FindCaption(), "Pick a point");
  // An empty hint counts as no hint; with both cleared, the stored caption is what remains.
  top->SetHint("");
  leaf->SetHint("");
  EXPECT_EQ(manager->FindCaption(), "Design 1");
}

TEST(CommandDesignManager, TryEscapeSetsTheFlagOnlyWhenACommandWasCancelled) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  manager->RunCommand(std::make_unique<IdleCommand>());
  bool escaped = false;
  manager->TryEscape(escaped);
  EXPECT_FALSE(escaped);
  TklCommand* escapable = manager->RunCommand(std::make_unique<IdleCommand>());
  escapable->SetEscapable(true);
  manager->TryEscape(escaped);
  EXPECT_TRUE(escaped);
  // The cancelled command can still be read, because it is freed only when another command is run.
  EXPECT_TRUE(escapable->IsCancelled());
  // A flag already set stays set.
  manager->TryEscape(escaped);
  EXPECT_TRUE(escaped);
}

TEST(CommandDesignManager, ChangesOfTheChainAndTheDesignRefreshTheOperations) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  HeardCounter operations;
  operations.Listen(*manager, TklSignalKey(manager.get(), TKL_OPERATION(TklOperationsObject, SignalOperationsChanged)));
  HeardCounter current;
  current.Listen(*manager,
                 TklSignalKey(manager.get(), TKL_OPERATION(TklDesignManager, SignalCurrentCommandChanged)));
  TklCommand* command = manager->RunCommand(std::make_unique<IdleCommand>());
  EXPECT_EQ(current.count, 1);
  EXPECT_EQ(current.last, command);
  EXPECT_EQ(operations.count, 1);
  // Totals of the operations signal: one for the run, two after this state change, three once a
  // design is attached.
  command->SignalStateChanged();
  EXPECT_EQ(operations.count, 2);
  LineDesign design;
  manager->AttachDesign(&design);
  EXPECT_EQ(operations.count, 3);
  // This was the only command, so finishing it signals a change to no command: the second count
  // comes with a null argument.
  command->Finish();
  EXPECT_EQ(current.count, 2);
  EXPECT_EQ(current.last, nullptr);
}

TEST(CommandDesignManager, ARemovedCommandManagerIsMadeAnewOnFirstUse) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  TklCommand* command = manager->RunCommand(std::make_unique<IdleCommand>());
  EXPECT_TRUE(manager->IsCurrentCommand(command));
  manager->SetCommandManager(nullptr);
  EXPECT_FALSE(manager->IsCurrentCommand(command));
  std::string path;
  EXPECT_FALSE(manager->FindCommandPath(command, path));
  // Asking for the command manager makes a new one bound to the same design manager; its root is
  // empty, so the earlier command is not carried over.
  TklCommandManager* fresh = manager->GetCommandManager();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetDesignManager(), manager.get());
  EXPECT_EQ(manager->GetCurrentCommand(), nullptr);
  EXPECT_TRUE(fresh->Root().IsEmpty());
}

}  // namespace
