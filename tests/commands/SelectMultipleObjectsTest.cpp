/*
 * Drives the command that selects several parts through a docked form, using a design manager and
 * a CAD system that records the drawing calls. SelectionWindow wires design, manager, form and
 * running command together; Pick sends a hit through a part's entity, and the tests then read back
 * the manager's selected parts, the combo box index, the count signals heard and the recorded
 * calls. Requests to the manager and changes in the combo box act on that same selection, so a
 * test that changes it builds a window of its own.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "commands/dialogs/KelSelectObjectsForm.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A line part that keeps the name it is given.
class NamedLinePart : public DisplayLinePart {
 public:
  NamedLinePart(double origin, std::string name) : DisplayLinePart(origin), name_(std::move(name)) {}
  std::string GetName() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }

 private:
  std::string name_;
};

// Writes the selection command's count signals.
class SelectionSignals : public TklEventObject {
 public:
  explicit SelectionSignals(TklSelectMultipleObjectsCommand& command) {
    Listen(command, TKL_OPERATION(TklSelectMultipleObjectsCommand, SignalNoneSelected), "none");
    Listen(command, TKL_OPERATION(TklSelectMultipleObjectsCommand, SignalOneSelected), "one");
    Listen(command, TKL_OPERATION(TklSelectMultipleObjectsCommand, SignalSeveralSelected), "several");
  }
  void None(TklEventObject*, TklSIGArgs*) { heard.push_back("none"); }
  void One(TklEventObject*, TklSIGArgs*) { heard.push_back("one"); }
  void Several(TklEventObject*, TklSIGArgs*) { heard.push_back("several"); }
  // Holds one entry per signal in order of arrival, so comparing the whole vector also catches a
  // signal that is fired twice.
  std::vector<std::string> heard;

 private:
  // Operation is deduced so that the three signals can be passed without spelling out their types.
  // A name other than the three tested here connects nothing.
  template <class Operation>
  void Listen(TklSelectMultipleObjectsCommand& command, Operation operation, const std::string& which) {
    const TklSignalKey key(&command, operation);
    if (which == "none") command.ConnectHandler(this, key, TklHandler(this, TKL_OPERATION(SelectionSignals, None)));
    if (which == "one") command.ConnectHandler(this, key, TklHandler(this, TKL_OPERATION(SelectionSignals, One)));
    if (which == "several") {
      command.ConnectHandler(this, key, TklHandler(this, TKL_OPERATION(SelectionSignals, Several)));
    }
  }
};

// A design of three named parts in a window running the selection command
// with its docked objects form.
struct SelectionWindow {
  // The order counts: the form must exist before the command is created around it, and the counter
  // is connected after RunCommand, so signals fired while the command starts are not recorded.
  explicit SelectionWindow(std::uint8_t mode) {
    for (int i = 0; i < 3; ++i) {
      auto part = std::make_unique<NamedLinePart>(10.0 * i, "P" + std::to_string(i + 1));
      // The plain pointer is taken before the move, because the design holds the part afterwards
      // and the unique_ptr here is empty.
      parts.push_back(part.get());
      design.AddPart(std::move(part));
    }
    manager = TklDesignManager::CreateFor(&design);
    manager->SetCADSystem(&cad);
    form.reset(TklMessengerFrame::Create<TSelectObjectsForm>(nullptr));
    command = static_cast<TklSelectMultipleObjectsCommand*>(
        manager->RunCommand(TklSelectMultipleObjectsCommand::CreateForObjectsForm(mode, form.get(), 0)));
    counts = std::make_unique<SelectionSignals>(*command);
  }
  // As the part's group reports a hit.
  void Pick(Partyp* part) {
    // The hit is signalled by the entity itself with the packet as second argument, so the running
    // command has to be connected to the part's entity for anything to happen. The flag is checked
    // on every pick, not only in one test.
    TklSelectEntityPacket packet;
    packet.SetBestHit(manager->FindPartEntity(part));
    packet.BestHit()->SignalHit(TklSIGArgs::TakeTwo(packet.BestHit(), &packet));
    EXPECT_EQ(packet.SecondFlag(), 1);
  }
  // Copies in the manager's own order, so the comparisons in the tests check the order of
  // selection as well as its members.
  std::vector<Partyp*> Selected() {
    std::vector<Partyp*> out;
    for (int i = 0; i < manager->GetSelectedParts().Count(); ++i) out.push_back(manager->GetSelectedParts().GetPart(i));
    return out;
  }
  TklPlatformComboBox& Combo() { return *form->SelectComboBox; }

  // Members are destroyed from the last to the first: the signal counter and the form go before
  // the manager, and the manager goes while the CAD system and the design it points to still
  // exist.
  LineDesign design;
  std::vector<Partyp*> parts;
  RecordingCADSystem cad;
  std::unique_ptr<TklDesignManager> manager;
  std::unique_ptr<TSelectObjectsForm> form;
  TklSelectMultipleObjectsCommand* command = nullptr;
  std::unique_ptr<SelectionSignals> counts;
};

TEST(SelectMultipleObjects, StartingTakesOverTheViewAndListsThePartsInTheCombo) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  EXPECT_EQ(window.command->GetName(), "Select Objects");
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.command);
  EXPECT_EQ(window.manager->GetCommandAction(), window.command->GetAction());
  EXPECT_EQ(window.manager->GetFirstDisplayFlag(), 1);
  EXPECT_EQ(window.manager->GetDialogForm(), window.form->GetMessenger());
  ASSERT_EQ(window.Combo().Count(), 3);
  EXPECT_EQ(window.Combo().Item(2), "P3");
  EXPECT_EQ(window.Combo().ItemIndex(), -1);
  EXPECT_EQ(window.manager->GetSelectableParts().Count(), 3);
  EXPECT_EQ(window.form->DialogHeight(), 25);
  EXPECT_TRUE(window.form->ObjectLabel->RightJustified());
}

TEST(SelectMultipleObjects, TheDimensionFormLendsItsFirstComboBoxToTheCommand) {
  std::unique_ptr<TSelectDimensionForm> form(TklMessengerFrame::Create<TSelectDimensionForm>(nullptr));
  // This command is never run, so the combo box, form, mode and flags checked below have to be in
  // place from the factory call alone.
  auto command = TklSelectMultipleObjectsCommand::CreateForDimensionForm(TklSelectMultipleObjectsCommand::kReplace,
                                                                         form.get(), TklCommand::kPointHover);
  EXPECT_EQ(command->GetComboBox(), form->SelectComboBox);
  EXPECT_EQ(command->GetDialogForm(), form.get());
  EXPECT_EQ(command->GetSelectionMode(), TklSelectMultipleObjectsCommand::kReplace);
  EXPECT_EQ(command->ConnectFlags(), TklCommand::kPointHover);
  EXPECT_EQ(form->DialogPanel->BevelOuter(), TklPanelBevel::None);
  EXPECT_EQ(form->DialogHeight(), 25);
  // Without form the command has neither.
  auto bare = TklSelectMultipleObjectsCommand::CreateForObjectsForm(TklSelectMultipleObjectsCommand::kToggle, nullptr, 0);
  EXPECT_EQ(bare->GetComboBox(), nullptr);
  EXPECT_EQ(bare->GetDialogForm(), nullptr);
}

TEST(SelectMultipleObjects, EachPickTogglesOrReplacesAsTheModeSays) {
  struct Case {
    std::uint8_t mode;
    std::vector<int> picks;
    std::vector<int> selected;
    std::vector<std::string> fired;
  };
  // Picks and selected are zero-based indexes into parts. Toggling {0, 0} selects P1 (one) and
  // takes it out again (none); {0, 2} gathers two parts; in replace mode {0, 1} drops P1 for P2,
  // so the count is one both times.
  const Case cases[] = {
      {TklSelectMultipleObjectsCommand::kToggle, {0, 0}, {}, {"one", "none"}},
      {TklSelectMultipleObjectsCommand::kToggle, {0, 2}, {0, 2}, {"one", "several"}},
      {TklSelectMultipleObjectsCommand::kReplace, {0, 1}, {1}, {"one", "one"}},
  };
  for (const Case& test : cases) {
    SelectionWindow window(test.mode);
    for (int pick : test.picks) window.Pick(window.parts[static_cast<std::size_t>(pick)]);
    std::vector<Partyp*> expected;
    for (int index : test.selected) expected.push_back(window.parts[static_cast<std::size_t>(index)]);
    EXPECT_EQ(window.Selected(), expected);
    EXPECT_EQ(window.counts->heard, test.fired);
    // The command never finishes by itself.
    EXPECT_EQ(window.manager->GetCurrentCommand(), window.command);
  }
}

TEST(SelectMultipleObjects, ASelectionRequestOutsideThePartsChangesNothing) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.Pick(window.parts[1]);
  window.counts->heard.clear();
  window.cad.calls.clear();
  // Requests count from 1, so with three parts 0 and 4 are the nearest numbers outside and -1 is
  // not taken as a wish to clear the selection.
  for (int n : {0, 4, -1}) window.manager->RequestSelection(n);
  EXPECT_EQ(window.Selected(), (std::vector<Partyp*>{window.parts[1]}));
  EXPECT_TRUE(window.counts->heard.empty());
  EXPECT_TRUE(window.cad.calls.empty());
  // Request 3 means parts[2] and combo index 2. It replaces the picked P2 even though the command
  // is in toggle mode, which only governs picks.
  window.manager->RequestSelection(3);
  EXPECT_EQ(window.Selected(), (std::vector<Partyp*>{window.parts[2]}));
  EXPECT_EQ(window.Combo().ItemIndex(), 2);
  EXPECT_EQ(window.counts->heard, (std::vector<std::string>{"one"}));
  EXPECT_EQ(window.cad.calls.back(), "redraw");
}

TEST(SelectMultipleObjects, TheManagersRequestsSelectAllLinkedOrNone) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.manager->RequestSelectAll();
  EXPECT_EQ(window.Selected(), window.parts);
  window.manager->RequestUnselectAll();
  EXPECT_TRUE(window.Selected().empty());
  // Nothing is linked: the selection stays as it is.
  window.Pick(window.parts[0]);
  window.manager->RequestSelectLinked();
  EXPECT_EQ(window.Selected(), (std::vector<Partyp*>{window.parts[0]}));
  // The entries belong to select all, unselect all, the pick and the linked request. The last one
  // still signals the count although the selection did not change.
  EXPECT_EQ(window.counts->heard, (std::vector<std::string>{"several", "none", "one", "one"}));
}

TEST(SelectMultipleObjects, ChoosingAComboItemSelectsThatPartAlone) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.Pick(window.parts[0]);
  window.Pick(window.parts[1]);
  window.Combo().SetItemIndex(2);
  TklPlatformEventArgs args;
  // The event is fired by hand after the index is set, as a user's choice would raise it. The two
  // parts picked before are replaced by P3, not joined by it.
  window.Combo().Events().Fire("OnChange", &window.Combo(), args);
  EXPECT_EQ(window.Selected(), (std::vector<Partyp*>{window.parts[2]}));
  EXPECT_EQ(window.counts->heard.back(), "one");
  // A pick shows the part picked into the selection.
  window.Pick(window.parts[0]);
  EXPECT_EQ(window.Combo().ItemIndex(), 0);
  // P1 is already selected, so this pick toggles it out. The combo box then shows no item,
  // although P3 from the earlier choice stays selected.
  window.Pick(window.parts[0]);
  EXPECT_EQ(window.Combo().ItemIndex(), -1);
}

TEST(SelectMultipleObjects, RedrawingTheChangedPartsOnlyPaintsThePickedGroup) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.command->SetRedrawMode(TklSelectMultipleObjectsCommand::kChangedOnly);
  TklObjectFilter* painted = nullptr;
  for (int pick : {1, 2}) {
    window.cad.calls.clear();
    Partyp* part = window.parts[static_cast<std::size_t>(pick)];
    window.Pick(part);
    EXPECT_EQ(window.cad.calls.back(), "paint filtered");
    painted = window.cad.paintFilter;
    // The CAD system is handed the command's own filter object and not a copy, which is why the
    // pointer can still be tested after the loop.
    ASSERT_EQ(painted, &window.command->AlteredFilter());
    // After the redraw the changed parts are forgotten.
    EXPECT_FALSE(window.command->IsAlteredPart(part));
  }
  // The filter passes what is not a part's group, and a group of a part only
  // while that part changed.
  TklEntities loose;
  EXPECT_TRUE(painted->Test(&loose));
  EXPECT_FALSE(painted->Test(window.manager->FindPartEntity(window.parts[0])));
}

// Paints through the filter, to see what it accepts at that moment.
class FilterProbe : public RecordingCADSystem {
 public:
  // The filter has to be questioned during the paint, because the command forgets its changed
  // parts once the redraw is over. The base call keeps the usual recording going.
  void PaintEntities(TklObjectFilter* filter) override {
    RecordingCADSystem::PaintEntities(filter);
    for (Partyp* part : parts) accepted.push_back(filter->Test(owner->FindPartEntity(part)));
  }
  TklDesignManager* owner = nullptr;
  std::vector<Partyp*> parts;
  std::vector<bool> accepted;
};

TEST(SelectMultipleObjects, TheAlteredFilterAcceptsOnlyThePartsPickedSinceTheLastRedraw) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  FilterProbe probe;
  probe.owner = window.manager.get();
  probe.parts = window.parts;
  window.manager->SetCADSystem(&probe);
  window.command->SetRedrawMode(TklSelectMultipleObjectsCommand::kChangedOnly);
  window.Pick(window.parts[1]);
  window.Pick(window.parts[2]);
  // Two paints ask about three parts each. The first triple accepts only P2, the second only P3;
  // if the first pick had not been forgotten, the second triple would read false, true, true.
  EXPECT_EQ(probe.accepted, (std::vector<bool>{false, true, false, false, false, true}));
  // The probe was declared after the window and is destroyed first, so the manager gets its former
  // CAD system back before that.
  window.manager->SetCADSystem(&window.cad);
}

TEST(SelectMultipleObjects, ADesignAttachedWhileAnotherCommandRunsWaitsForTheNextRedisplay) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  // The new command becomes the current one and the selection command waits beneath it, so
  // attaching a design now can only mark its redisplay as pending.
  TklCommand* other = window.manager->RunCommand(std::make_unique<TklManagedCommand>());
  LineDesign replacement;
  AddLinePart(replacement, 0.0);
  window.manager->AttachDesign(&replacement);
  EXPECT_TRUE(window.command->IsRedisplayPending());
  other->Finish();
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.command);
  EXPECT_FALSE(window.command->IsRedisplayPending());
  EXPECT_EQ(window.Combo().Count(), 1);
  // With the selection command current again the list is rebuilt at once, from one item to three.
  // This also detaches the local replacement design before it goes out of scope.
  window.manager->AttachDesign(&window.design);
  EXPECT_FALSE(window.command->IsRedisplayPending());
  EXPECT_EQ(window.Combo().Count(), 3);
}

TEST(SelectMultipleObjects, EnterRenamesThePartOnlyWhenConfirmed) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.Combo().SetItemIndex(1);
  struct Case {
    std::string text;
    const char* answer;
    int asked;
    std::string name;
  };
  // Empty text is refused without a question, "No" keeps P2, and only "Yes" brings the new name.
  // The confirmed case comes last because it changes the part for good.
  for (const Case& test : {Case{"", nullptr, 0, "P2"}, Case{"Duct", "No", 1, "P2"}, Case{"Duct", "Yes", 1, "Duct"}}) {
    // As a person types over the chosen item: the choice stays.
    window.Combo().SetItemIndex(1);
    // Writes straight into Qt's line edit, which leaves the chosen index alone; the command needs
    // that index to know which part is being renamed.
    static_cast<QComboBox*>(window.Combo().Widget())->lineEdit()->setText(QString::fromStdString(test.text));
    ASSERT_EQ(window.Combo().ItemIndex(), 1);
    int asked = 0;
    std::string message;
    if (test.answer) {
      // The hook must be set before the key is handled, since the question is answered while that
      // call is still running.
      TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
        ++asked;
        auto* button = dynamic_cast<TklPlatformButton*>(form.FindComponent(test.answer));
        ASSERT_NE(button, nullptr);
        button->Click();
      });
    }
    TklPlatformEventArgs args;
    // 13 is the Enter key. The handler sets it to 0 to mark it as used, even when the text is
    // empty or the answer is No.
    args.Key = 13;
    window.command->HandleComboKeyDown(&window.Combo(), args);
    EXPECT_EQ(args.Key, 0);
    EXPECT_EQ(asked, test.asked);
    EXPECT_EQ(window.parts[1]->GetName(), test.name);
    // Drops a hook that was not used, so it cannot answer a form in the next case.
    TklPlatformModalDriver::Clear();
  }
  EXPECT_EQ(window.Combo().Item(1), "Duct");
  // Another key is left alone.
  TklPlatformEventArgs other;
  other.Key = 65;
  window.command->HandleComboKeyDown(&window.Combo(), other);
  EXPECT_EQ(other.Key, 65);
}

TEST(SelectMultipleObjects, AFocusRequestFocusesTheComboBox) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  // Without a host form there is nothing to focus in.
  window.command->NotifyFocusRequested();
  TklPlatformForm host(nullptr);
  host.SetBounds(0, 0, 400, 100);
  TklPlatformEdit other(&host);
  other.SetParent(&host);
  window.form->SetParent(&host);
  host.SetActiveControl(&other);
  ASSERT_EQ(host.ActiveControl(), &other);
  window.command->NotifyFocusRequested();
  EXPECT_EQ(host.ActiveControl(), &window.Combo());
  // The host is destroyed before the window, so the form is taken off it first and keeps no parent
  // that is gone.
  window.form->SetParent(nullptr);
}

TEST(SelectMultipleObjects, AFormFreedFirstLeavesTheCommandWithoutComboBox) {
  SelectionWindow window(TklSelectMultipleObjectsCommand::kToggle);
  window.form.reset();
  EXPECT_EQ(window.command->GetComboBox(), nullptr);
  // Picking must go on working with no combo box to update.
  window.Pick(window.parts[0]);
  EXPECT_EQ(window.Selected(), (std::vector<Partyp*>{window.parts[0]}));
}

}  // namespace
