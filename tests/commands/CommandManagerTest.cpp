/*
 * Runs commands through a design manager and compares the hooks, signals and screen effects they
 * cause, in order, with expected lists. Logging commands, composites, a displayer and a dock
 * listener write into one shared log, so its sequence shows how suspending, undocking, handing
 * over, starting and docking interleave. The log therefore has to outlive whatever writes to it,
 * destructors included. Later tests cover escape, cursors, pick signals and shared actions, where
 * finished or cancelled commands wait on a garbage list until another one is run.
 */
#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/KelCommandManager.h"
#include "commands/KelManagedCommands.h"
#include "drawing/KelSelectEntityPacket.h"
#include "platform/KelPlatformScreen.h"
#include "ui/KelDialogForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using CallLog = std::vector<std::string>;

// Writes every hook, signal and hand-over of the command into the log.
class LoggedCommand : public TklManagedCommand {
 public:
  LoggedCommand(CallLog& log, const std::string& name, std::uint8_t flags = 0) : TklManagedCommand(flags), log_(log) {
    SetName(name);
  }
  ~LoggedCommand() override { log_.push_back(GetName() + " freed"); }
  void FirstStart() override { log_.push_back(GetName() + " FirstStart"); }
  void Restart() override { log_.push_back(GetName() + " Restart"); }
  void Suspend() override { log_.push_back(GetName() + " Suspend"); }
  void OnComplete() override { log_.push_back(GetName() + " OnComplete"); }
  // Logs before calling the base, so whatever the base handler sets off appears after this entry.
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override {
    log_.push_back(GetName() + " SignalStarted");
    TklManagedCommand::HandleStarted(sender, args);
  }
  void HandleSuspended(TklEventObject*, TklSIGArgs*) override { log_.push_back(GetName() + " SignalSuspended"); }
  void HandOver(TklCommand* command) override {
    log_.push_back(GetName() + " hands over to " + (command ? command->GetName() : std::string("none")));
    TklManagedCommand::HandOver(command);
  }

 private:
  CallLog& log_;
};

class LoggedComposite : public TklManagedCommands {
 public:
  LoggedComposite(CallLog& log, const std::string& name) : log_(log) { SetName(name); }
  ~LoggedComposite() override { log_.push_back(GetName() + " freed"); }
  void OnComplete() override { log_.push_back(GetName() + " OnComplete"); }

 private:
  CallLog& log_;
};

class LoggingDisplayer : public TklCommandDisplayer {
 public:
  explicit LoggingDisplayer(CallLog& log) : log_(log) { RegisterDisplayer(this); }
  void ShowText(const std::string& text) override { log_.push_back("status \"" + text + "\""); }

 private:
  CallLog& log_;
};

// Logs which dialog form the design manager docks.
class DockListener : public TklEventObject {
 public:
  DockListener(CallLog& log, TklDesignManager& manager) : log_(log), manager_(manager) {
    manager.ConnectHandler(this, TklSignalKey(&manager, TKL_OPERATION(TklDesignManager, SignalDialogFormChanged)),
                           TklHandler(this, TKL_OPERATION(DockListener, Changed)));
  }
  // The signal only says that something changed; the form is read from the manager, where null
  // means that none is docked. A form without an entry in names would be logged as a bare "dock ",
  // since the lookup inserts an empty string.
  void Changed(TklEventObject*, TklSIGArgs*) {
    TklEventObject* form = manager_.GetDialogForm();
    log_.push_back(form ? "dock " + names[form] : std::string("undock"));
  }
  // Keyed by a form's messenger, because that is what GetDialogForm returns, not the form object.
  std::map<TklEventObject*, std::string> names;

 private:
  CallLog& log_;
  TklDesignManager& manager_;
};

TklDialogForm* NewDockedForm() { return TklMessengerFrame::Create<TklDialogForm>(nullptr); }

// The member order matters: members are destroyed from the last to the first, so the dock listener
// goes before the manager it refers to, and the log goes last, after the manager has freed its
// commands, which still write to it.
struct ManagerBench {
  CallLog log;
  LoggingDisplayer displayer{log};
  std::unique_ptr<TklDesignManager> manager = TklDesignManager::CreateFor(nullptr);
  DockListener docks{log, *manager};

  // The form is set before the command runs, because the first start already docks it. The cast
  // holds since RunCommand returns the command it was given.
  LoggedCommand* Add(const std::string& name, TklDialogForm* form = nullptr) {
    auto command = std::make_unique<LoggedCommand>(log, name);
    if (form) command->SetDialogForm(form);
    return static_cast<LoggedCommand*>(manager->RunCommand(std::move(command)));
  }
  // Leaves the log empty, so a later call returns only what happened since this one.
  CallLog Take() { return std::exchange(log, {}); }
};

TEST(CommandManager, EventsMakeTheirCallsInOrder) {
  ManagerBench bench;
  std::unique_ptr<TklDialogForm> formA(NewDockedForm());
  std::unique_ptr<TklDialogForm> formB(NewDockedForm());
  bench.docks.names = {{formA->GetMessenger(), "form A"}, {formB->GetMessenger(), "form B"}};
  // Filled by the second step and used by the third, which is why the steps capture by reference
  // and have to run in the listed order.
  LoggedCommand* b = nullptr;
  struct Step {
    const char* event;
    std::function<void()> run;
    CallLog calls;
  };
  const std::vector<Step> steps = {
      {"A added to an idle manager", [&] { bench.Add("A", formA.get()); },
       {"A FirstStart", "A SignalStarted", "dock form A", "status \"A\""}},
      {"B added while A runs", [&] { b = bench.Add("B", formB.get()); },
       {"status \"\"", "A Suspend", "A SignalSuspended", "undock", "A hands over to B", "B FirstStart",
        "B SignalStarted", "dock form B", "status \"B\""}},
      {"B completed", [&] { b->Finish(); },
       {"B OnComplete", "status \"\"", "B Suspend", "B SignalSuspended", "undock", "A Restart", "A SignalStarted",
        "dock form A", "status \"A\""}},
      // B waits on the garbage list until the next start.
      {"C added", [&] { bench.Add("C"); },
       {"status \"\"", "A Suspend", "A SignalSuspended", "undock", "A hands over to C", "B freed", "C FirstStart",
        "C SignalStarted", "status \"C\""}},
  };
  // In the lists the old command is cleared from the status bar, suspended and undocked before the
  // new one starts, and the new one's form and text come last. Restart takes the place of
  // FirstStart when B ends and A runs again.
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(bench.Take(), step.calls) << step.event;
  }
  EXPECT_EQ(bench.manager->GetCurrentCommand()->GetName(), "C");
  EXPECT_TRUE(bench.manager->GetCurrentCommand()->IsActive());
}

TEST(CommandManager, ADialogFormSharedByTwoCommandsStaysDocked) {
  ManagerBench bench;
  std::unique_ptr<TklDialogForm> form(NewDockedForm());
  bench.docks.names = {{form->GetMessenger(), "shared"}};
  bench.Add("A", form.get());
  LoggedCommand* b = bench.Add("B", form.get());
  b->Finish();
  CallLog docking;
  for (const std::string& call : bench.Take()) {
    // "undock" contains "dock" too, so an undocking between the two commands would also end up in
    // the list and make it longer than one.
    if (call.find("dock") != std::string::npos) docking.push_back(call);
  }
  EXPECT_EQ(docking, (CallLog{"dock shared"}));
  EXPECT_EQ(bench.manager->GetDialogForm(), form->GetMessenger());
}

TEST(CommandManager, TheStatusBarShowsTheNamedPathOfTheCurrentCommand) {
  ManagerBench bench;
  auto move = std::make_unique<LoggedComposite>(bench.log, "Move");
  auto* leaf = static_cast<LoggedCommand*>(move->AddChild(std::make_unique<LoggedCommand>(bench.log, "Base Point")));
  bench.manager->RunCommand(std::move(move));
  std::string text;
  EXPECT_TRUE(bench.manager->GetPathText(leaf, text));
  EXPECT_EQ(text, "Move > Base Point");
  EXPECT_EQ(bench.Take().back(), "status \"Move > Base Point\"");
  // Renaming the running command is enough to show the new path; no restart is logged.
  leaf->SetName("Target");
  EXPECT_EQ(bench.Take(), (CallLog{"status \"Move > Target\""}));
}

// Root > S (bottom) > M > L, with M escapable or not.
struct EscapeChain {
  // S runs first, so there is a command to return to once M is cancelled. The leaf is not made
  // escapable, so only M decides the outcome.
  explicit EscapeChain(ManagerBench& bench, bool escapable) {
    bench.Add("S");
    auto composite = std::make_unique<LoggedComposite>(bench.log, "M");
    composite->SetEscapable(escapable);
    leaf = static_cast<LoggedCommand*>(composite->AddChild(std::make_unique<LoggedCommand>(bench.log, "L")));
    // Gives the leaf an action to lose, so the refused escape can show that it still has the same
    // one.
    leaf->SetOwnAction(std::make_unique<TklAction>());
    middle = static_cast<LoggedComposite*>(bench.manager->RunCommand(std::move(composite)));
    bench.Take();
  }
  LoggedComposite* middle = nullptr;
  LoggedCommand* leaf = nullptr;
};

TEST(CommandManager, EscapeCancelsTheOutermostEscapableCompositeWholeOrChangesNothing) {
  {
    ManagerBench bench;
    EscapeChain chain(bench, true);
    EXPECT_TRUE(bench.manager->Escape());
    EXPECT_TRUE(chain.middle->IsCancelled());
    EXPECT_EQ(bench.manager->GetCommandManager()->Root().ChildCount(), 1);
    EXPECT_EQ(bench.manager->GetCurrentCommand()->GetName(), "S");
    const CallLog calls = bench.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "S Restart"), 1);
    // M and L left the tree but wait on the garbage list, which is why chain.middle could still be
    // read after the escape.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "L freed"), 0);
    // Freed at the next start of a command.
    bench.Add("N");
    const CallLog later = bench.Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "L freed"), 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), "M freed"), 1);
  }
  {
    ManagerBench bench;
    EscapeChain chain(bench, false);
    TklAction* action = chain.leaf->GetAction();
    bool escaped = false;
    bench.manager->TryEscape(escaped);
    EXPECT_FALSE(escaped);
    EXPECT_FALSE(bench.manager->Escape());
    EXPECT_EQ(bench.manager->GetCurrentCommand(), chain.leaf);
    EXPECT_EQ(chain.leaf->GetAction(), action);
    EXPECT_FALSE(chain.middle->IsCancelled());
    // A refused escape runs no hook and writes no status text.
    EXPECT_TRUE(bench.Take().empty());
  }
}

TEST(CommandManager, ALastChildsCompletionCompletesItsCompositeInTheSameCall) {
  ManagerBench bench;
  bench.Add("S");
  auto composite = std::make_unique<LoggedComposite>(bench.log, "M");
  auto* leaf = static_cast<LoggedCommand*>(composite->AddChild(std::make_unique<LoggedCommand>(bench.log, "L")));
  auto* middle = bench.manager->RunCommand(std::move(composite));
  bench.Take();
  // Finish on the leaf leaves M with nothing to run, so M completes and control is back with S
  // before this call returns.
  leaf->Finish();
  EXPECT_TRUE(middle->IsComplete());
  const CallLog calls = bench.Take();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "L OnComplete");
  EXPECT_EQ(calls[1], "M OnComplete");
  EXPECT_EQ(bench.manager->GetCurrentCommand()->GetName(), "S");
  // The finished composite left the tree for the garbage list.
  EXPECT_EQ(bench.manager->GetCommandManager()->Root().ChildCount(), 1);
  // One entry, not two: L is still a child of M and goes with it.
  EXPECT_EQ(bench.manager->GetCommandManager()->GarbageCount(), 1);
}

TEST(CommandManager, TheScreenCursorIsTheOutermostOneOfTheChain) {
  struct Case {
    int outer;
    int inner;
    int shown;
  };
  // A cursor of 0 means none is set: with 0 outside and -22 inside, the inner one is shown; with
  // -3 and -22, the outer one wins.
  for (const Case& test : {Case{-3, -22, -3}, Case{0, -22, -22}, Case{0, 0, 0}}) {
    ManagerBench bench;
    auto composite = std::make_unique<LoggedComposite>(bench.log, "M");
    // The setter takes 16 unsigned bits, so -3 is passed as 65533; the screen is expected to
    // report it as -3 again.
    composite->SetCursor(static_cast<std::uint16_t>(test.outer));
    auto leaf = std::make_unique<LoggedCommand>(bench.log, "L");
    leaf->SetCursor(static_cast<std::uint16_t>(test.inner));
    composite->AddChild(std::move(leaf));
    bench.manager->RunCommand(std::move(composite));
    EXPECT_EQ(TklPlatformScreen::Cursor(), test.shown);
  }
  // The screen cursor is shared by the whole process, so it is put back for the tests that follow.
  TklPlatformScreen::SetCursor(0);
}

// Writes which pick handler ran.
class PickLoggedCommand : public TklManagedCommand {
 public:
  PickLoggedCommand(CallLog& log, std::uint8_t flags) : TklManagedCommand(flags), log_(log) {}
  // None of the three handlers calls its base, so a pick is logged without finishing the command
  // or firing its own signals.
  void HandleEntityPicked(TklSelectEntityPacket*) override { log_.push_back("pick"); }
  void HandlePointSelected(TklSelectEntityPacket*) override { log_.push_back("select"); }
  void HandlePointHovered(TklSelectEntityPacket*) override { log_.push_back("hover"); }

 private:
  CallLog& log_;
};

TEST(CommandManager, TheConnectFlagsChooseThePickSignalsHeard) {
  struct Case {
    std::uint8_t flags;
    CallLog heard;
  };
  // The flags are bits: 1 hears entity picks, 2 point selections, 4 hovers. So 5 = 1 + 4 gives
  // "pick" and "hover", and 0 connects nothing.
  for (const Case& test : {Case{5, {"pick", "hover"}}, Case{2, {"select"}}, Case{0, {}}, Case{7, {"pick", "select", "hover"}}}) {
    CallLog log;
    TklAction action;
    PickLoggedCommand command(log, test.flags);
    command.SetAction(&action);
    TklSelectActionEntityPacket packet;
    action.SignalEntityPicked(TklSIGArgs::TakeOne(&packet));
    action.SignalPointSelected(TklSIGArgs::TakeOne(&packet));
    action.SignalPointHovered(TklSIGArgs::TakeOne(&packet));
    EXPECT_EQ(log, test.heard) << int(test.flags);
    // Without the action nothing is heard.
    command.SetAction(nullptr);
    log.clear();
    action.SignalEntityPicked(TklSIGArgs::TakeOne(&packet));
    action.SignalPointHovered(TklSIGArgs::TakeOne(&packet));
    EXPECT_TRUE(log.empty());
  }
}

// Hears the pick signals a managed command fires.
class PickSignalListener : public TklEventObject {
 public:
  // The first argument is the packet, the second the reporting command; both have to be present.
  void Heard(TklEventObject* sender, TklSIGArgs* args) {
    senders.push_back(sender);
    packets.push_back(args->Item(0).As<TklSelectEntityPacket>());
    commands.push_back(args->Item(1).As<TklCommand>());
  }
  std::vector<TklEventObject*> senders;
  std::vector<TklSelectEntityPacket*> packets;
  std::vector<TklCommand*> commands;
};

TEST(CommandManager, AManagedCommandReportsAPickMarksItHandledAndFinishes) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  auto* bottom = manager->RunCommand(std::make_unique<TklManagedCommand>());
  auto* command = manager->RunCommand(std::make_unique<TklManagedCommand>(TklCommand::kEntityPick));
  PickSignalListener listener;
  command->ConnectHandler(&listener, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalActionPicked)),
                          TklHandler(&listener, TKL_OPERATION(PickSignalListener, Heard)));
  TklAction action;
  command->SetAction(&action);
  TklSelectActionEntityPacket packet;
  action.SignalEntityPicked(TklSIGArgs::TakeOne(&packet));
  // One signal from the action has three effects: the packet is flagged as handled, the command
  // reports it with itself as the argument, and it finishes, which brings back the bottom command.
  EXPECT_EQ(packet.SecondFlag(), 1);
  EXPECT_EQ(listener.packets, (std::vector<TklSelectEntityPacket*>{&packet}));
  EXPECT_EQ(listener.commands, (std::vector<TklCommand*>{command}));
  EXPECT_EQ(manager->GetCurrentCommand(), bottom);
  // A hover is reported but finishes nothing.
  auto* hovering = static_cast<TklManagedCommand*>(
      manager->RunCommand(std::make_unique<TklManagedCommand>(TklCommand::kPointHover)));
  TklSelectActionEntityPacket hovered;
  hovering->HandlePointHovered(&hovered);
  EXPECT_EQ(hovered.SecondFlag(), 1);
  EXPECT_EQ(manager->GetCurrentCommand(), hovering);
}

TEST(CommandManager, AWrapperPassesItsInnerCommandsPicksOnAsItsOwn) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  manager->RunCommand(std::make_unique<TklManagedCommand>());
  auto inner = std::make_unique<TklManagedCommand>(TklCommand::kEntityPick | TklCommand::kPointSelect);
  auto* innerPointer = inner.get();
  auto* wrapper = static_cast<TklWrapperCommand*>(manager->RunCommand(std::make_unique<TklWrapperCommand>(std::move(inner))));
  EXPECT_EQ(wrapper->GetInner(), innerPointer);
  EXPECT_EQ(manager->GetCurrentCommand(), innerPointer);
  PickSignalListener selected;
  PickSignalListener picked;
  wrapper->ConnectHandler(&selected, TklSignalKey(wrapper, TKL_OPERATION(TklManagedCommands, SignalInnerPointSelected)),
                          TklHandler(&selected, TKL_OPERATION(PickSignalListener, Heard)));
  wrapper->ConnectHandler(&picked, TklSignalKey(wrapper, TKL_OPERATION(TklManagedCommands, SignalInnerEntityPicked)),
                          TklHandler(&picked, TKL_OPERATION(PickSignalListener, Heard)));
  TklSelectActionEntityPacket packet;
  innerPointer->HandleEntityPicked(&packet);
  EXPECT_EQ(picked.packets, (std::vector<TklSelectEntityPacket*>{&packet}));
  // The second argument is the wrapper, not the inner command that took the pick.
  EXPECT_EQ(picked.commands, (std::vector<TklCommand*>{wrapper}));
  // The inner command finished, and with it the wrapper.
  EXPECT_TRUE(wrapper->IsComplete());
  EXPECT_TRUE(selected.packets.empty());
}

// Every order of completing and escaping a chain whose commands share one
// action, made and owned by the outermost: each command still running holds
// the action while its owner lives, and nothing is freed twice or used after
// it is freed (the address sanitizer watches).
TEST(CommandManager, AChainSharingOneActionEndsCleanlyInEveryOrder) {
  enum Event { kComplete, kEscape };
  int runs = 0;
  // Both loop counters are bit sets. In escapables, 1 is O, 2 is M and 4 is L2; in events, bit n
  // makes step n an escape, so 5 means escape, complete, escape.
  for (int escapables = 0; escapables < 8; ++escapables) {
    for (int events = 0; events < 8; ++events) {
      CallLog log;
      auto manager = TklDesignManager::CreateFor(nullptr);
      auto* bottom = manager->RunCommand(std::make_unique<LoggedCommand>(log, "S"));
      // The bottom command has an action of its own, apart from the shared one, and has to keep it
      // through the steps below.
      bottom->SetOwnAction(std::make_unique<TklAction>());
      auto outer = std::make_unique<LoggedComposite>(log, "O");
      outer->SetOwnAction(std::make_unique<TklAction>());
      TklAction* shared = outer->GetAction();
      auto middle = std::make_unique<LoggedComposite>(log, "M");
      middle->AddChild(std::make_unique<LoggedCommand>(log, "L1", TklCommand::kEntityPick));
      middle->AddChild(std::make_unique<LoggedCommand>(log, "L2", TklCommand::kEntityPick));
      outer->SetEscapable((escapables & 1) != 0);
      middle->SetEscapable((escapables & 2) != 0);
      middle->GetChild(1)->SetEscapable((escapables & 4) != 0);
      outer->AddChild(std::move(middle));
      manager->RunCommand(std::move(outer));
      // Two completions already end the chain: L2 first, then L1, which completes M and O with it.
      // The third step leaves room for an escape that cancels nothing or only L2.
      for (int step = 0; step < 3; ++step) {
        const Event event = (events >> step) & 1 ? kEscape : kComplete;
        TklCommand* current = manager->GetCurrentCommand();
        ASSERT_NE(current, nullptr);
        if (current == bottom) break;
        EXPECT_EQ(current->GetAction(), shared);
        if (event == kComplete) {
          current->Finish();
        } else {
          manager->Escape();
        }
        // The log tells whether the owner still lives. Its action goes with it, so the next check
        // applies only before that.
        const bool outerFreed = std::count(log.begin(), log.end(), "O freed") > 0;
        TklCommand* now = manager->GetCurrentCommand();
        if (now != bottom && !outerFreed) {
          EXPECT_EQ(now->GetAction(), shared);
        }
        EXPECT_NE(bottom->GetAction(), nullptr);
      }
      manager.reset();
      // Resetting the manager frees what is left in the tree and on the garbage list, so exactly
      // one entry means freed once and not leaked.
      EXPECT_EQ(std::count(log.begin(), log.end(), "O freed"), 1);
      ++runs;
    }
  }
  EXPECT_EQ(runs, 64);
}

// A composite that adds a step of its own the first time it starts.
class GrowingComposite : public LoggedComposite {
 public:
  GrowingComposite(CallLog& log, const std::string& name) : LoggedComposite(log, name), log_(log) {}
  // Runs while L, the child that was added first, is being started; N is then the newest child and
  // so the one to execute.
  void FirstStart() override { AddChild(std::make_unique<LoggedCommand>(log_, "N")); }
  // Later starts add nothing.
  void Restart() override {}

 private:
  CallLog& log_;
};

// The tree changes while a command starts: the running update takes the
// new executable command next, leaving the one it had just started.
TEST(CommandManager, ACommandAddedWhileAnotherStartsTakesOverOnce) {
  ManagerBench bench;
  auto composite = std::make_unique<GrowingComposite>(bench.log, "M");
  composite->AddChild(std::make_unique<LoggedCommand>(bench.log, "L"));
  bench.manager->RunCommand(std::move(composite));
  EXPECT_EQ(bench.manager->GetCurrentCommand()->GetName(), "N");
  const CallLog calls = bench.Take();
  for (const char* call : {"L FirstStart", "L Suspend", "L hands over to N", "N FirstStart"}) {
    EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
  }
  // L has to be suspended before N starts, or two commands would be active at once.
  EXPECT_LT(std::find(calls.begin(), calls.end(), "L Suspend"), std::find(calls.begin(), calls.end(), "N FirstStart"));
  // Completing N goes back to L.
  bench.manager->GetCurrentCommand()->Finish();
  EXPECT_EQ(bench.manager->GetCurrentCommand()->GetName(), "L");
  const CallLog back = bench.Take();

  // L was already started once before N took over, so it comes back through Restart, not
  // FirstStart.
  EXPECT_EQ(std::count(back.begin(), back.end(), "L Restart"), 1);
}

TEST(CommandManager, ACommandDisplayerFreedWhileRegisteredIsForgotten) {
  CallLog log;
  {
    LoggingDisplayer displayer(log);
    EXPECT_EQ(TklCommandDisplayer::RegisteredDisplayer(), &displayer);
    TklCommandDisplayer::DisplayText("one");
  }
  // The destructor took the registration back, so the next text goes nowhere instead of to a freed
  // object.
  EXPECT_EQ(TklCommandDisplayer::RegisteredDisplayer(), nullptr);
  TklCommandDisplayer::DisplayText("two");
  EXPECT_EQ(log, (CallLog{"status \"one\""}));
}

}  // namespace
