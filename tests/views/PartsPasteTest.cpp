// Pasting parts: the "Paste Parts" window picks the node the incoming parts
// are held at, then they are placed in the design, linked at a picked node.
// The incoming design is the paste command's alone.

#include "DesignPanelTestSupport.h"
#include "commands/KelCommandManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/snaps/KelSnapCommands.h"
#include "commands/PartDesignFixture.h"
#include "commands/SnapTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "common/OffscreenEnvironment.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelView.h"
#include "platform/KelPlatformToolButton.h"
#include "views/KelPartsNodeSnapPanel.h"
#include "views/KelPartsPasteCommand.h"
#include "views/KelPartsPasteForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

// Counts the destructions of what it watches.
class GoneCounter : public TklEventObject {
 public:
  void Watch(TklEventObject* object) {
    object->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(GoneCounter, Gone)));
  }
  void Gone(TklEventObject*, TklSIGArgs*) { ++Count; }
  int Count = 0;
};

// The design as its file holds it.
std::string DesignBytes(const Assemblytyp& design) {
  const TemporaryFolder temp;
  const std::filesystem::path name = temp.Path() / "design.dsg";
  EXPECT_TRUE(design.SaveToFileWithDefaultView(name).Ok());
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The target: three linked segments along X; the clipboard: two linked
// segments.
struct PasteTarget {
  SegmentDesign target;
};

struct PasteWindow : PasteTarget, PartWindow {
  PasteWindow() : PartWindow(&Build(target)) {
    SegmentDesign copied;
    copied.AddSegment(Pt(5, 5, 5), Pt(6, 5, 5));
    copied.AddSegment(Pt(6, 5, 5), Pt(7, 5, 5));
    copied.LinkPartNodes(1, 2, 2, 1);
    EXPECT_TRUE(copied.CopyToClipboard(view));
  }
  ~PasteWindow() {
    TklPlatformModalDriver::Clear();
    manager->FreeCommandGarbage();
  }
  static SegmentDesign& Build(SegmentDesign& design) {
    BuildThreeLinkedSegments(design);
    return design;
  }
  // The paste command the manager runs, none when none.
  TklPartsPasteCommand* Paste() const {
    return dynamic_cast<TklPartsPasteCommand*>(manager->GetCommandManager()->Root().LastChild());
  }
  // Pastes; the hook sees the form first.
  bool PasteWith(const std::function<void(TPartsPasteForm&)>& hook) {
    TklPlatformModalDriver::DriveNextForm([hook](TklPlatformForm& form) { hook(static_cast<TPartsPasteForm&>(form)); });
    return static_cast<bool>(manager->Clipboard().PasteFromClipboard(view, target));
  }
  TklView view;
};

// A click on the marker of the incoming node in the form's view.
void ChooseNode(TPartsPasteForm& form, int part, int node) {
  TklPartsNodeSnapPanel* panel = form.NodeSnapPanel();
  LinkNodetyp* wanted = panel->GetDesign()->GetPart(part)->GetNode(node);
  auto* marker = FindEntityWhere<TklNodeEntity>(panel->GetManager()->GetSelectableEntities(),
                                               [wanted](TklNodeEntity& e) { return e.Owner() == wanted; });
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(panel->GetSnapCommand()->GetAction(), marker);
}

TEST(PartsPaste, OKWaitsForANodeAndTheViewButtonsKeepIt) {
  PasteWindow window;
  bool okBefore = true;
  bool okAfter = false;
  LinkNodetyp* kept = nullptr;
  LinkNodetyp* chosen = nullptr;
  ASSERT_TRUE(window.PasteWith([&](TPartsPasteForm& form) {
    EXPECT_EQ(form.Caption(), "Paste Parts");
    okBefore = form.OKButton->Enabled();
    ChooseNode(form, 2, 2);
    chosen = form.GetNode();
    okAfter = form.OKButton->Enabled();
    for (TklPlatformToolButton* button : {form.XYViewToolButton, form.YZViewToolButton, form.ZoomInToolButton,
                                          form.PanLeftToolButton, form.ISOViewToolButton})
      button->Click();
    kept = form.GetNode();
    form.OKButton->Click();
  }));
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(kept, chosen);
  TklPartsPasteCommand* paste = window.Paste();
  ASSERT_NE(paste, nullptr);
  EXPECT_EQ(paste->GetChosenNode(), chosen);
  // Segments keep no geometry on the clipboard: both arrive from (0, 0, 0)
  // to (1, 0, 0). Held at the chosen node, the second one's far end, not at
  // the first node, the origin: the preview brings that point to the cursor.
  TklPartMoveCommand* move = paste->GetMoveCommand();
  ActionPick::Hover(window.manager->GetCurrentCommand()->GetAction(), Pt(20, 0, 0));
  EXPECT_EQ(SnapXYZ(move->GetMoveMatrix().TransformPoint(Pt(1, 0, 0))), (TqmXYZArray{20, 0, 0}));
  EXPECT_EQ(SnapXYZ(move->GetFromPoint()), (TqmXYZArray{1, 0, 0}));
  EXPECT_EQ(window.target.PartCount(), 3);
}

TEST(PartsPaste, ADesignWithoutNodesCanOnlyBeCancelled) {
  PasteWindow window;
  SegmentDesign bare;
  auto part = std::make_unique<SegmentPart>(Pt(0, 9, 0), Pt(1, 9, 0));
  bare.AddPart(std::move(part));
  ASSERT_TRUE(bare.CopyToClipboard(window.view));
  bool ok = true;
  EXPECT_TRUE(window.PasteWith([&](TPartsPasteForm& form) {
    ok = form.OKButton->Enabled();
    // Enter or a stray click confirms nothing either.
    form.OKButton->Click();
    EXPECT_TRUE(form.IsModal());
    form.CancelButton->Click();
  }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(window.Paste(), nullptr);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
  EXPECT_EQ(window.target.PartCount(), 3);
}

// Cancel in the form, Escape during the placement and a completed
// placement each free the incoming design once, and the form with it; only
// the completed one changes the target.
TEST(PartsPaste, TheIncomingDesignGoesWithThePasteHoweverItEnds) {
  enum class End { Cancel, Escape, Place };
  for (End end : {End::Cancel, End::Escape, End::Place}) {
    SCOPED_TRACE(static_cast<int>(end));
    PasteWindow window;
    const std::string before = DesignBytes(window.target);
    GoneCounter gone;
    GoneCounter formGone;
    window.PasteWith([&](TPartsPasteForm& form) {
      gone.Watch(form.GetDesign());
      formGone.Watch(form.GetMessenger());
      ChooseNode(form, 1, 1);
      (end == End::Cancel ? form.CancelButton : form.OKButton)->Click();
    });
    if (end == End::Escape) {
      ASSERT_NE(window.Paste(), nullptr);
      ActionPick::Hover(window.manager->GetCurrentCommand()->GetAction(), Pt(4, 4, 4));
      EXPECT_TRUE(window.manager->Escape());
    }
    if (end == End::Place) {
      ASSERT_NE(window.Paste(), nullptr);
      ActionPick::Select(window.manager->GetCurrentCommand()->GetAction(), Pt(10, 0, 0));
    }
    EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
    window.manager->FreeCommandGarbage();
    RunOffscreenEventLoopOnce();
    EXPECT_EQ(gone.Count, 1);
    EXPECT_EQ(formGone.Count, 1);
    if (end == End::Place) {
      EXPECT_EQ(window.target.PartCount(), 5);
    } else {
      EXPECT_EQ(DesignBytes(window.target), before);
    }
  }
}

TEST(PartsPaste, OneClipboardPastedTwiceAddsTwoCopiesWithDistinctIDs) {
  PasteWindow window;
  for (double x : {10.0, 20.0}) {
    ASSERT_TRUE(window.PasteWith([](TPartsPasteForm& form) {
      ChooseNode(form, 1, 1);
      form.OKButton->Click();
    }));
    ActionPick::Select(window.manager->GetCurrentCommand()->GetAction(), Pt(x, 0, 0));
  }
  ASSERT_EQ(window.target.PartCount(), 7);
  std::set<std::int32_t> ids;
  for (int i = 1; i <= 7; ++i) ids.insert(window.target.GetPart(i)->GetID());
  EXPECT_EQ(ids.size(), 7u);
  // Each copy keeps its own link and no other.
  EXPECT_TRUE(window.target.ArePartsLinked(*window.target.GetPart(4), *window.target.GetPart(5)));
  EXPECT_TRUE(window.target.ArePartsLinked(*window.target.GetPart(6), *window.target.GetPart(7)));
  EXPECT_FALSE(window.target.ArePartsLinked(*window.target.GetPart(5), *window.target.GetPart(6)));
}

// A free point links nothing; a node of a target part links exactly the
// chosen node with it.
TEST(PartsPaste, AFreePointLinksNothingATargetNodeLinksThatPair) {
  for (bool onNode : {false, true}) {
    SCOPED_TRACE(onNode);
    PasteWindow window;
    ASSERT_TRUE(window.PasteWith([](TPartsPasteForm& form) {
      ChooseNode(form, 1, 1);
      form.OKButton->Click();
    }));
    TklPartMoveCommand* move = window.Paste()->GetMoveCommand();
    LinkNodetyp* targetNode = window.target.GetPart(3)->GetNode(2);
    if (onNode) {
      move->ActivateNodeMode();
      auto* marker = FindEntityWhere<TklNodeEntity>(window.manager->GetSelectableEntities(),
                                                   [targetNode](TklNodeEntity& e) { return e.Owner() == targetNode; });
      ASSERT_NE(marker, nullptr);
      ActionPick::Pick(move->GetAction(), marker);
      ActionPick::Select(move->GetAction(), Pt(50, 50, 50));
    } else {
      ActionPick::Select(move->GetAction(), Pt(3, 0, 0));
    }
    ASSERT_EQ(window.target.PartCount(), 5);
    Partyp& third = *window.target.GetPart(3);
    Partyp& arrived = *window.target.GetPart(4);
    EXPECT_EQ(window.target.ArePartsLinked(third, arrived), onNode);
    EXPECT_EQ(targetNode->LinkCount(), onNode ? 1 : 0);
    EXPECT_EQ(arrived.GetNode(1)->LinkCount(), onNode ? 1 : 0);
    // The arrived pair keeps only its own link at the other node.
    EXPECT_TRUE(window.target.ArePartsLinked(arrived, *window.target.GetPart(5)));
    EXPECT_FALSE(window.target.ArePartsLinked(third, *window.target.GetPart(5)));
  }
}

}  // namespace
