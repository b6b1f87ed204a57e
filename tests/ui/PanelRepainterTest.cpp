/*
 * Pins down when a requested panel repaint is carried out: at once outside a signal firing, once
 * per panel after the firing inside one, and not at all for a panel destroyed while it waits. The
 * panels count paints instead of drawing, and handlers connected to a source's SignalChanged make
 * their requests from inside the firing. The last test shows a modal form and checks that another
 * repainter is current until the form closes.
 */
#include "UiEnvironment.h"

#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelPanelRepainter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PaintCountingPanel : public TklMessengerPanel {
 public:
  using TklMessengerPanel::TklMessengerPanel;
  void PaintNow() override { ++Paints; }
  int Paints = 0;
};

// Asks for repaints from inside a firing.
class Requester : public TklEventObject {
 public:
  // The counts are read after all the requests, so PaintsDuring stays 0 only if no request painted
  // on the spot. Pending has to be noted here, because the queue is empty again once SignalChanged
  // returns.
  void Heard(TklEventObject*, TklSIGArgs*) {
    for (PaintCountingPanel* panel : Panels) TklPanelRepainter::Current()->RequestRepaint(panel);
    for (PaintCountingPanel* panel : Panels) PaintsDuring += panel->Paints;
    Pending = TklPanelRepainter::Current()->PendingCount();
  }
  std::vector<PaintCountingPanel*> Panels;
  int PaintsDuring = 0;
  int Pending = 0;
};

}  // namespace

TEST(PanelRepainter, RequestsDuringAFiringRepaintOnceWhenItEnds) {
  PaintCountingPanel first(nullptr);
  PaintCountingPanel second(nullptr);
  TklEventObject source;
  Requester requester;
  // Four requests for two panels: the repeats of first must collapse, giving 2 pending entries and
  // one paint each.
  requester.Panels = {&first, &first, &second, &first};
  source.ConnectHandler(&requester, TklSignalKey(&source, TKL_OPERATION(TklEventObject, SignalChanged)),
                        TklHandler(&requester, TKL_OPERATION(Requester, Heard)));
  source.SignalChanged();
  EXPECT_EQ(requester.PaintsDuring, 0);
  EXPECT_EQ(requester.Pending, 2);
  EXPECT_EQ(first.Paints, 1);
  EXPECT_EQ(second.Paints, 1);
  EXPECT_EQ(TklPanelRepainter::Current()->PendingCount(), 0);
  source.DisconnectTarget(&requester);
}

TEST(PanelRepainter, OutsideAFiringRepaintsAtOnce) {
  PaintCountingPanel panel(nullptr);
  TklPanelRepainter::Current()->RequestRepaint(&panel);
  EXPECT_EQ(panel.Paints, 1);
  EXPECT_EQ(TklPanelRepainter::Current()->PendingCount(), 0);
}

TEST(PanelRepainter, PanelFreedWhilePendingLeavesTheQueue) {
  auto panel = std::make_unique<PaintCountingPanel>(nullptr);
  TklEventObject source;
  struct Frees : TklEventObject {
    std::unique_ptr<PaintCountingPanel>* Panel;
    // Starts at -1 so that a handler that never ran is not taken for an empty queue.
    int Pending = -1;
    void Heard(TklEventObject*, TklSIGArgs*) {
      TklPanelRepainter::Current()->RequestRepaint(Panel->get());
      // The panel dies between its request and the count, while the firing is still going on.
      Panel->reset();
      Pending = TklPanelRepainter::Current()->PendingCount();
    }
  } frees;
  frees.Panel = &panel;
  source.ConnectHandler(&frees, TklSignalKey(&source, TKL_OPERATION(TklEventObject, SignalChanged)),
                        TklHandler(&frees, TKL_OPERATION(Frees, Heard)));
  source.SignalChanged();
  EXPECT_EQ(frees.Pending, 0);
  source.DisconnectTarget(&frees);
}

TEST(PanelRepainter, ModalFormHasItsOwnRepainterUntilItCloses) {
  TklPanelRepainter* base = TklPanelRepainter::Current();
  std::unique_ptr<TklMessengerForm> form(TklMessengerForm::Create(nullptr));
  PaintCountingPanel panel(nullptr);
  TklPanelRepainter* inside = nullptr;
  // Registered before ShowModal, which returns only after the form has its modal result.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& f) {
    inside = TklPanelRepainter::Current();
    inside->RequestRepaint(&panel);
    f.SetModalResult(ModalResultOk);
  });
  EXPECT_EQ(form->ShowModal(), ModalResultOk);
  // A null here means the callback never ran; without this stop the next comparison would pass
  // anyway, as null also differs from base.
  ASSERT_NE(inside, nullptr);
  EXPECT_NE(inside, base);
  EXPECT_EQ(panel.Paints, 1);
  EXPECT_EQ(TklPanelRepainter::Current(), base);
}
