// The part preview panel: it shows the part it is given, zoomed to it,
// never frees a part it showed, and frees its own design and display part.

#include "DesignPanelTestSupport.h"
#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelView.h"
#include "model/KestTransformedPart.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPartCADPanel.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Remembers the watched objects that went.
class GoneWatch : public TklEventObject {
 public:
  void Watch(TklEventObject* object) { object->AddDestroyObserver(this); }
  void ObjectDestroyed(TklEventObject* object) override {
    TklEventObject::ObjectDestroyed(object);
    gone.insert(object);
  }
  std::set<TklEventObject*> gone;
};

class PartCADPanelTest : public ::testing::Test {
 protected:
  PartCADPanelTest() {
    form.Widget()->resize(200, 100);
    panel = new TklPartCADPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(TklAlign::Client);
    panel->Widget()->resize(200, 100);
    panel->GetISOPanel()->Widget()->resize(200, 100);
  }
  ~PartCADPanelTest() override { delete panel; }

  // The middle of the part's line, where the zoomed view puts it: the
  // device centre.
  void ExpectCentred(double origin) const {
    TklView* view = panel->GetISOPanel()->GetCADSystem()->GetView();
    const Tqm2DPointRec middle = view->ProjectPoint(TqmPointRec().Make(origin + 0.5, 0, 0));
    const Tqm2DPointRec centre = view->GetDeviceCentre();
    EXPECT_NEAR(middle.X, centre.X, 1e-6);
    EXPECT_NEAR(middle.Y, centre.Y, 1e-6);
  }

  TklPlatformForm form{nullptr};
  TklPartCADPanel* panel = nullptr;
};

TEST_F(PartCADPanelTest, ANewSourceReplacesTheShownPartAndTheViewZoomsToIt) {
  PanelLinePart first(1000.0);
  PanelLinePart second(-5000.0);
  GoneWatch watch;
  watch.Watch(&first);
  watch.Watch(&second);
  panel->SetSource(&first);
  EXPECT_EQ(panel->GetSource(), &first);
  EXPECT_EQ(panel->GetDisplayPart()->GetSource(), &first);
  ExpectCentred(1000.0);
  panel->SetSource(&second);
  EXPECT_EQ(panel->GetDisplayPart()->GetSource(), &second);
  ExpectCentred(-5000.0);
  // The display part is the selected one of the panel's own design.
  EXPECT_EQ(panel->GetManager()->SingleSelectedPart(), panel->GetDisplayPart());
  EXPECT_TRUE(watch.gone.empty());
  delete panel;
  panel = nullptr;
  EXPECT_TRUE(watch.gone.empty());
}

TEST_F(PartCADPanelTest, FreeingThePanelFreesItsDesignAndDisplayPartButNotTheSource) {
  PanelLinePart source(0.0);
  panel->SetSource(&source);
  GoneWatch watch;
  watch.Watch(&source);
  watch.Watch(panel->GetDesign());
  watch.Watch(panel->GetDisplayPart());
  Assemblytyp* design = panel->GetDesign();
  TklEventObject* display = panel->GetDisplayPart();
  delete panel;
  panel = nullptr;
  EXPECT_EQ(watch.gone, (std::set<TklEventObject*>{design, display}));
}

TEST_F(PartCADPanelTest, AChangeSignalledByItsDesignRegeneratesThePreview) {
  PanelLinePart source(0.0);
  panel->SetSource(&source);
  TklDesignManager* manager = panel->GetManager();
  const TklEntities* before = manager->GetEntities();
  ASSERT_NE(before, nullptr);
  panel->GetDesign()->SignalChanged();
  EXPECT_NE(manager->GetEntities(), before);
  EXPECT_EQ(manager->GetDesign(), panel->GetDesign());
}

}  // namespace
