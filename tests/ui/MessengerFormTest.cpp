/*
 * Exercises messenger forms, frames, panels and menu items: translation on creation, release on
 * close, spread of activation, wheel routing, centring, the modal stack and frames hosted in
 * forms. Many tests build on a form that owns one counting panel and answers its close event with
 * an action chosen at construction. The panel records activations and the wheel turns offered to
 * it, while separate counters watch a messenger's signals and its destruction. Forms that survive
 * Close are held in a unique_ptr; those that free themselves are held by raw pointer and must not
 * be used once the event loop has run.
 */
#include "MessengerSignalCounter.h"
#include "TranslationFixture.h"
#include "UiEnvironment.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformScreen.h"
#include "ui/KelTranslationManager.h"
#include "ui/KelWrapperForm.h"

#include <memory>

namespace {

TklTranslationManager& Manager() { return *TklTranslationManager::Instance(); }

// Counts the destroyed signals of what it observes.
class GoneCounter : public TklEventObject {
 public:
  void ObjectDestroyed(TklEventObject*) override { ++Gone; }
  int Gone = 0;
};

// Counts its activations and takes wheel turns when asked to.
class CountingPanel : public TklMessengerPanel {
 public:
  // takesWheel is the fixed answer to each wheel turn: true ends the routing at this panel, false
  // lets the next one be asked.
  explicit CountingPanel(TklPlatformComponent* owner, bool takesWheel = true)
      : TklMessengerPanel(owner), takesWheel_(takesWheel) {}
  void Activated() override {
    ++Activations;
    TklMessengerPanel::Activated();
  }
  void Deactivated() override {
    ++Deactivations;
    TklMessengerPanel::Deactivated();
  }
  // Records the turn before answering, so a refusing panel still shows that it was asked. A
  // WheelDelta of 0 therefore means that no turn arrived.
  bool HandleMouseWheel(TklShiftState, int delta, int x, int y) override {
    WheelDelta = delta;
    WheelX = x;
    WheelY = y;
    return takesWheel_;
  }
  int Activations = 0;
  int Deactivations = 0;
  int WheelDelta = 0;
  // Starts at -1 because 0 is a valid client coordinate and could not be told from a position
  // received.
  int WheelX = -1;
  int WheelY = -1;

 private:
  bool takesWheel_;
};

// Form whose OnClose handler writes the chosen action into the event arguments, so that a test
// decides whether Close hides or frees it. The panel is both owned by the form and parented in it,
// and no test deletes it.
class CloseActionForm : public TklMessengerForm {
 public:
  CloseActionForm(TklPlatformComponent* owner, TklCloseAction action) : TklMessengerForm(owner), action_(action) {
    Panel = new CountingPanel(this);
    Panel->SetParent(this);
    SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(CloseActionForm, Closing)));
  }
  // Hides by default, which leaves the form alive after Close for the unique_ptr that holds it.
  explicit CloseActionForm(TklPlatformComponent* owner) : CloseActionForm(owner, TklCloseAction::Hide) {}
  void Closing(TklPlatformComponent*, TklPlatformEventArgs& args) { args.Action = action_; }
  CountingPanel* Panel;

 private:
  TklCloseAction action_;
};

}  // namespace

// Makes the same class through both factories while one language file is loaded. Create applies
// the file's texts, CreateUntranslated leaves the designed ones, and both give the form a
// messenger.
TEST_F(TranslationTest, CreateTranslatesCreateUntranslatedKeepsDesign) {
  const auto file = folder_.Path() / "de.lgu";
  // A key is the class name, the component's name and the property. The component's name need not
  // be the field's: the text under TopPanel is the one checked through PickLabel.
  WriteFile(file, LanguageFileText("Deutsch", {"TSampleOptionsForm.Caption = 'Startoptionen'",
                                               "TSampleOptionsForm.OKButton.Caption = 'Gut'",
                                               "TSampleOptionsForm.OKButton.Hint = 'Behalten'",
                                               "TSampleOptionsForm.TopPanel.Caption = 'Sprache'",
                                               "TSampleOptionsForm.NeverBox.Caption = 'Nie wieder'",
                                               "TUnitsFrame.MetricButton.Caption = 'Metrisch'"}));
  ASSERT_TRUE(Manager().LoadLanguage(file.string()));

  std::unique_ptr<TSampleOptionsForm> form(TklMessengerForm::Create<TSampleOptionsForm>(nullptr));
  EXPECT_EQ(form->Caption(), "Startoptionen");
  EXPECT_EQ(form->OKButton->Caption(), "Gut");
  EXPECT_EQ(form->OKButton->Hint(), "Behalten");
  EXPECT_EQ(form->PickLabel->Caption(), "Sprache");
  EXPECT_EQ(form->NeverBox->Caption(), "Nie wieder");
  EXPECT_NE(form->GetMessenger(), nullptr);

  std::unique_ptr<TSampleOptionsForm> design(TklMessengerForm::CreateUntranslated<TSampleOptionsForm>());
  EXPECT_EQ(design->Caption(), "Startup Options");
  EXPECT_EQ(design->OKButton->Caption(), "OK");
  EXPECT_EQ(design->NeverBox->Caption(), "Do not show again");
  EXPECT_NE(design->GetMessenger(), nullptr);

  // Fewer components than the gathering instance: the common prefix.
  std::unique_ptr<TSampleOptionsForm> small(TklMessengerForm::Create<TSampleOptionsForm>(nullptr, false));
  EXPECT_EQ(small->OKButton->Caption(), "Gut");
  EXPECT_EQ(small->PickLabel->Caption(), "Sprache");
  // The file has a text for NeverBox too, but this smaller form has no such component; that entry
  // is passed over and the others still apply.
  EXPECT_EQ(small->NeverBox, nullptr);

  std::unique_ptr<TUnitsFrame> frame(TklMessengerFrame::Create<TUnitsFrame>(nullptr));
  EXPECT_EQ(frame->MetricButton->Caption(), "Metrisch");
  // A class without an entry stays as designed.
  std::unique_ptr<CloseActionForm> plain(TklMessengerForm::Create<CloseActionForm>(nullptr));
  EXPECT_EQ(plain->Caption(), "");
}

TEST_F(TranslationTest, EntriesMirrorTheComponentTree) {
  TklTranslateDialog* entry = Manager().FindDialogForClass(typeid(TSampleOptionsForm));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetPath(), "TSampleOptionsForm");
  EXPECT_EQ(entry->Instance(), nullptr);  // released after gathering
  // Asserted rather than expected, because the lines below index into the children.
  ASSERT_EQ(entry->ChildCount(), 3);
  EXPECT_EQ(entry->ChildAt(0)->GetPath(), "TSampleOptionsForm.OKButton");
  ASSERT_EQ(entry->ChildAt(1)->ChildCount(), 1);
  // This entry lies two levels below the form, yet its path holds just the class and the
  // component's own name, without the panel between them.
  EXPECT_EQ(entry->ChildAt(1)->ChildAt(0)->GetPath(), "TSampleOptionsForm.TopPanel");
  EXPECT_EQ(entry->ChildAt(1)->TextCount(), 0);  // panels have no texts
  EXPECT_EQ(Manager().FindDialogForClass(typeid(TklMessengerForm)), nullptr);
  // Instances made for the translation layer are disarmed.
  TklMessengerForm* shown = entry->GetTranslatedInstance();
  ASSERT_NE(shown, nullptr);
  // Without its OnClick handler, a click on a form shown for translating cannot run the program's
  // action. The form made by Create below still counts its click, so the disarming concerns the
  // one instance and not the class.
  EXPECT_FALSE(static_cast<TSampleOptionsForm*>(shown)->OKButton->OnClick());
  std::unique_ptr<TSampleOptionsForm> normal(TklMessengerForm::Create<TSampleOptionsForm>(nullptr));
  normal->OKButton->Click();
  EXPECT_EQ(normal->Clicks, 1);
  // The shown form goes by other hands: the entry forgets it.
  TklMessengerForm::ReleaseForm(shown);
  EXPECT_EQ(entry->Instance(), nullptr);
  // Called with no instance left, to show that releasing twice does no harm.
  entry->ReleaseInstance();
  RunEventLoopOnce();
}

// Free and Hide differ in what is left after Close. Free destroys the messenger during the call
// and marks the form released, while Hide keeps the messenger and only makes the form invisible.
// The panel gets exactly one deactivation either way.
TEST(MessengerForm, FreeCloseReleasesMessengerFirstHideKeepsIt) {
  GoneCounter observer;
  // Not held in a unique_ptr, since the form goes by itself and would be deleted a second time.
  auto* freed = TklMessengerForm::Create<CloseActionForm>(nullptr, TklCloseAction::Free);
  freed->GetMessenger()->AddDestroyObserver(&observer);
  freed->Show();
  freed->Close();
  EXPECT_EQ(observer.Gone, 1);
  EXPECT_TRUE(freed->IsReleased());
  EXPECT_EQ(freed->GetMessenger(), nullptr);
  EXPECT_EQ(freed->Panel->Deactivations, 1);
  // The checks above read the form after Close, so its deletion has to wait for the event loop. Do
  // not use freed after this call.
  RunEventLoopOnce();

  std::unique_ptr<CloseActionForm> hidden(TklMessengerForm::Create<CloseActionForm>(nullptr, TklCloseAction::Hide));
  hidden->Show();
  hidden->Close();
  EXPECT_NE(hidden->GetMessenger(), nullptr);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_EQ(hidden->Panel->Deactivations, 1);
}

TEST(MessengerForm, ActivationReachesOwnedMessengerPanelsAndFiresThroughTheMessenger) {
  std::unique_ptr<CloseActionForm> form(TklMessengerForm::Create<CloseActionForm>(nullptr));
  // A messenger panel owned by a plain panel is reached over ownership.
  auto* plain = new TklPlatformPanel(form.get());
  // Gets an owner but no parent, so the activation can find it only through the chain of owners,
  // from the form over the plain panel.
  auto* inner = new CountingPanel(plain);
  MessengerSignalCounter fired;
  fired.Listen(form->GetMessenger(), TklSignalKey(form.get(), TKL_OPERATION(TklMessengerForm, SignalActivated)));
  form->Activated();
  EXPECT_EQ(form->Panel->Activations, 1);
  EXPECT_EQ(inner->Activations, 1);
  EXPECT_EQ(fired.Count, 1);
  // fired is declared after form and is therefore destroyed first, while the messenger still
  // lives. Disconnecting here keeps the messenger from holding a handler to a dead object.
  form->GetMessenger()->DisconnectTarget(&fired);
}

// A window owned by another (a child window of the main window) is
// activated by its own window or document area: the owner's activation does
// not reach its panels, which would otherwise each take the menus in turn.
TEST(MessengerForm, ActivationLeavesTheFormsTheFormOwnsAlone) {
  std::unique_ptr<CloseActionForm> owner(TklMessengerForm::Create<CloseActionForm>(nullptr));
  auto* child = TklMessengerForm::Create<CloseActionForm>(owner.get());
  owner->Activated();
  EXPECT_EQ(owner->Panel->Activations, 1);
  EXPECT_EQ(child->Panel->Activations, 0);
  owner->Deactivated();
  EXPECT_EQ(child->Panel->Deactivations, 0);
  // Shows that the child's panel does count when its own form is activated, so the zeros above
  // come from the owner's restraint and not from a panel that never reacts.
  child->Activated();
  EXPECT_EQ(child->Panel->Activations, 1);
}

TEST(MessengerForm, WheelOverMessengerPanelInsidePlainPanelReachesIt) {
  std::unique_ptr<CloseActionForm> form(TklMessengerForm::Create<CloseActionForm>(nullptr));
  // The form's own panel takes wheel turns by default; hidden, it cannot take the turn in place of
  // the inner one.
  form->Panel->SetVisible(false);
  form->SetBounds(50, 60, 400, 300);
  auto* plain = new TklPlatformPanel(form.get());
  plain->SetParent(form.get());
  plain->SetBounds(10, 10, 300, 200);
  auto* inner = new CountingPanel(form.get());
  inner->SetParent(plain);
  inner->SetBounds(20, 20, 100, 80);
  form->Show();
  int x = 7;
  int y = 9;
  // Turns the inner panel's client point 7, 9 into screen coordinates. The routing has to convert
  // it back through the bounds of both panels and the form, so the panel must see 7, 9 again.
  inner->ClientToScreen(x, y);
  form->SendMouseWheel(-120, 0, x, y);
  EXPECT_EQ(inner->WheelDelta, -120);
  EXPECT_EQ(inner->WheelX, 7);
  EXPECT_EQ(inner->WheelY, 9);
  // Outside the panel nothing takes it.
  inner->WheelDelta = 0;
  // The point 250, 150 is inside the plain panel of 300 by 200, but outside the inner one, which
  // covers 20 to 119 across and 20 to 99 down.
  int ox = 250;
  int oy = 150;
  plain->ClientToScreen(ox, oy);
  // The delta is the second argument here, while SendMouseWheel takes it first.
  EXPECT_FALSE(TklMessengerForm::RouteMouseWheel(0, 120, form.get(), ox, oy));
  EXPECT_EQ(inner->WheelDelta, 0);
}

// Three panels cover the same area and are asked in the order they were made. The first records
// the turn and refuses, the second takes it, and the third is never asked, so its delta stays 0.
TEST(MessengerForm, FirstOfOverlappingPanelsThatTakesTheWheelWins) {
  std::unique_ptr<CloseActionForm> form(TklMessengerForm::Create<CloseActionForm>(nullptr));
  form->Panel->SetVisible(false);
  form->SetBounds(0, 0, 300, 200);
  auto* refuses = new CountingPanel(form.get(), false);
  refuses->SetParent(form.get());
  refuses->SetBounds(0, 0, 100, 100);
  auto* takes = new CountingPanel(form.get());
  takes->SetParent(form.get());
  takes->SetBounds(0, 0, 100, 100);
  auto* later = new CountingPanel(form.get());
  later->SetParent(form.get());
  later->SetBounds(0, 0, 100, 100);
  int x = 50;
  int y = 50;
  refuses->ClientToScreen(x, y);
  EXPECT_TRUE(TklMessengerForm::RouteMouseWheel(0, 120, form.get(), x, y));
  EXPECT_EQ(refuses->WheelDelta, 120);
  EXPECT_EQ(takes->WheelDelta, 120);
  EXPECT_EQ(later->WheelDelta, 0);
}

TEST(MessengerForm, GeometryHelpers) {
  std::unique_ptr<CloseActionForm> form(TklMessengerForm::Create<CloseActionForm>(nullptr));
  // Plain centring would put this oversized form at -50, -25. The position is held at 0 instead,
  // which keeps the top left corner on the screen.
  form->SetBounds(5, 5, TklPlatformScreen::Width() + 100, TklPlatformScreen::Height() + 50);
  form->CenterOnScreen();
  EXPECT_EQ(form->Left(), 0);
  EXPECT_EQ(form->Top(), 0);
  // Odd sizes fix the rounding: screen and form are halved separately. With a screen width of 1920
  // the left edge is 960 - 50 = 910, whereas (1920 - 101) / 2 would give 909.
  form->SetBounds(0, 0, 101, 51);
  form->CenterOnScreen();
  EXPECT_EQ(form->Left(), TklPlatformScreen::Width() / 2 - 50);
  EXPECT_EQ(form->Top(), TklPlatformScreen::Height() / 2 - 25);
  // Here right and bottom name the last pixel inside, so the width is 109 - 10 + 1 = 100 and the
  // height 50. GetBoundsRect answers with exclusive edges, hence 110 and 70.
  form->SetBoundsInclusive({10, 20, 109, 69});
  const TklScreenRect r = form->GetBoundsRect();
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Top, 20);
  EXPECT_EQ(r.Right, 110);
  EXPECT_EQ(r.Bottom, 70);
  TklPlatformForm other(nullptr);
  other.SetBounds(100, 100, 200, 100);
  form->SetBoundsRect({0, 0, 100, 40});
  // The other form's centre is 200, 150. Less half of 100 by 40, that gives 150, 130.
  form->CenterOnForm(&other);
  EXPECT_EQ(form->Left(), 150);
  EXPECT_EQ(form->Top(), 130);
  // Without a form to centre on, the position stays as it was.
  form->CenterOnForm(nullptr);
  EXPECT_EQ(form->Left(), 150);
}

TEST(MessengerForm, ModalStackIsPoppedAlsoAfterAnError) {
  std::unique_ptr<CloseActionForm> form(TklMessengerForm::Create<CloseActionForm>(nullptr));
  int depthInside = 0;
  TklMessengerForm* topInside = nullptr;
  // The hook runs inside ShowModal, the only time the form is on the modal stack. It notes the
  // stack first and then throws, so the error leaves through ShowModal and the entry must be
  // removed on that way too.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) {
    depthInside = TklMessengerForm::ModalFormCount();
    topInside = TklMessengerForm::TopModalForm();
    throw EklException("hook failed");
  });
  EXPECT_THROW(form->ShowModal(), EklException);
  EXPECT_EQ(depthInside, 1);
  EXPECT_EQ(topInside, form.get());
  EXPECT_EQ(TklMessengerForm::ModalFormCount(), 0);
  // The same form can be shown modally again after the failure, and this time ends with the result
  // set by the hook.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& f) { f.SetModalResult(ModalResultOk); });
  EXPECT_EQ(form->ShowModal(), ModalResultOk);
  EXPECT_EQ(TklMessengerForm::ModalFormCount(), 0);
}

TEST(MessengerForm, SubstituteInMenuTextsReachesOnlyDirectItems) {
  TklMessengerFrame frame(nullptr);
  auto* item = new TklPlatformMenuItem(&frame);
  item->SetCaption("Open <KIND>");
  item->SetHint("Opens a <KIND> <KIND>");
  auto* holder = new TklPlatformComponent(&frame);
  // Owned by the holder and not by the frame itself, so the substitution does not go down to it.
  auto* deep = new TklPlatformMenuItem(holder);
  deep->SetCaption("Close <KIND>");
  TklComponent::SubstituteInMenuTexts(&frame, "<KIND>", "duct");
  EXPECT_EQ(item->Caption(), "Open duct");
  // Only the first marker in a text is replaced; the second one stays.
  EXPECT_EQ(item->Hint(), "Opens a duct <KIND>");
  EXPECT_EQ(deep->Caption(), "Close <KIND>");
  EXPECT_EQ(TklComponent::SubstituteText("abc", "x", "y"), "abc");
}

TEST(WrapperForm, TakesTheClientsSizeAndFirstMainMenu) {
  std::unique_ptr<TklWrapperForm> form(TklMessengerForm::Create<TklWrapperForm>(nullptr));
  TklMessengerFrame withMenu(nullptr);
  withMenu.SetBounds(0, 0, 220, 130);
  auto* menu = new TklPlatformMainMenu(&withMenu);
  form->SetClient(&withMenu);
  EXPECT_EQ(form->Menu(), menu);
  EXPECT_EQ(withMenu.Parent(), form.get());
  EXPECT_EQ(withMenu.Align(), TklAlign::Client);
  TklMessengerFrame without(nullptr);
  // A new client pushes out the old one, which loses its parent, and the form's menu follows the
  // new client, here to none.
  form->SetClient(&without);
  EXPECT_EQ(withMenu.Parent(), nullptr);
  EXPECT_EQ(form->Menu(), nullptr);
  // Both frames are declared after the form and die before it, so the client is taken out while it
  // still exists.
  form->SetClient(nullptr);
}

TEST(MessengerForm, FrameShownInOwnFormGoesWithIt) {
  GoneCounter observer;
  // Held by raw pointer because the frame goes with the form it is shown in. Its messenger is
  // already destroyed when Close returns, before the event loop runs.
  auto* frame = TklMessengerFrame::Create(nullptr);
  frame->SetBounds(0, 0, 150, 90);
  frame->GetMessenger()->AddDestroyObserver(&observer);
  TklPlatformForm* form = frame->ShowInOwnForm();
  EXPECT_EQ(frame->Parent(), form);
  EXPECT_EQ(frame->Align(), TklAlign::Client);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->ClientWidth(), 150);
  form->Close();
  EXPECT_EQ(observer.Gone, 1);
  EXPECT_TRUE(form->IsReleased());
  RunEventLoopOnce();
}

TEST(MessengerForm, MenuItemIsMadeWithItsProperties) {
  struct Clicker : TklObject {
    void Clicked(TklPlatformComponent*, TklPlatformEventArgs&) { ++Count; }
    int Count = 0;
  } clicker;
  // The two flags are checked and then enabled, so this item is made checked and disabled.
  std::unique_ptr<TklMessengerMenuItem> item(TklMessengerMenuItem::CreateMenuItem(
      "&Open", "Ctrl+O", true, false, TklPlatformEvent(&clicker, TKL_OPERATION(Clicker, Clicked)), 12, "OpenItem"));
  EXPECT_EQ(item->Caption(), "&Open");
  EXPECT_EQ(item->ShortCut(), "Ctrl+O");
  EXPECT_TRUE(item->Checked());
  EXPECT_FALSE(item->Enabled());
  // The handler is reached although the item is disabled: Click does not look at Enabled.
  item->Click();
  EXPECT_EQ(clicker.Count, 1);
  EXPECT_EQ(item->HelpContext(), 12);
  EXPECT_EQ(item->Name(), "OpenItem");
  EXPECT_EQ(item->Owner(), nullptr);
  EXPECT_NE(item->GetMessenger(), nullptr);
  // A caption of "-" is what makes an item a separator.
  std::unique_ptr<TklMessengerMenuItem> separator(
      TklMessengerMenuItem::CreateMenuItem("-", "", false, true, {}, 0, ""));
  EXPECT_TRUE(separator->IsSeparator());
}
