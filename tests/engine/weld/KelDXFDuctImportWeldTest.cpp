// The weld a duct import starts with "Cut": it runs on after the importer
// is freed and uses nothing of it.

#include "DuctImportDrawing.h"
#include "WeldTaskTestSupport.h"
#include "dxf/KelDXFDuctImport.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestDuct.h"
#include "foundation/KelMainThreadQueue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An elbow, a tee and a taper between circles.
TklDXFImportProcedure WeldedDrawing() {
  return DuctImportDrawing()
      .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
      .Circle(DuctPoint(0, 0), 'x', 300)
      .Circle(DuctPoint(1000, 0), 'x', 250)
      .Line(DuctPoint(1000, 0), DuctPoint(2000, 0))
      .Line(DuctPoint(1500, 0), DuctPoint(1500, 900))
      .Line(DuctPoint(2000, 0), DuctPoint(2000, 700))
      .Procedure();
}

// Waits for the watched weld's worker and serves the main thread until the
// weld has freed itself.
void FinishWeld(TklDuctWeldThreadManager* manager, WeldTaskWatcher& watcher) {
  manager->WaitFor();
  while (!watcher.Gone) TklMainThreadQueue::Serve();
}

TEST(KelDXFDuctImportWeld, TheFinalGenerationsWeldOutlivesTheImporterAndWeldsEveryPart) {
  DuctImportDialogScope dialog([](TklDXFDuctImporter& importer) {
    importer.CTLImporter()->SetMatch(true);
    importer.SetCut(true);
    return true;
  });
  auto importer = std::make_unique<TklDXFDuctImporter>();
  std::unique_ptr<Ductsetyp> design = importer->ImportFromProcedure(WeldedDrawing());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 4);
  TklDuctWeldThreadManager* manager = importer->WeldManager();
  ASSERT_NE(manager, nullptr);
  WeldTaskWatcher watcher;
  manager->AddDestroyObserver(&watcher);
  // The window opens while the weld runs; the importer is gone at once.
  importer.reset();
  FinishWeld(manager, watcher);
  for (int i = 1; i <= design->PartCount(); ++i) EXPECT_TRUE(design->GetDuctPart(i)->IsWelded()) << i;
}

// Records how a watched weld ended.
struct WeldEnd {
  WeldTaskWatcher Watcher;
  bool Ended = false;
  bool HandedOver = false;

  void Watch(TklDuctWeldThreadManager* manager) {
    manager->AddDestroyObserver(&Watcher);
    manager->SetOnThreadEnd([this](TklThreadManager* sender) {
      Ended = true;
      HandedOver = static_cast<TklDuctWeldThreadManager*>(sender)->HandedOver();
    });
  }
};

TEST(KelDXFDuctImportWeld, ANewGenerationCancelsTheLastWeldAndAFreedDesignStopsItsOwn) {
  TklDuctWeldThreadManager* preview = nullptr;
  WeldEnd previewEnd;
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    importer.SetCut(true);
    EXPECT_TRUE(importer.GenerateDesign());
    preview = importer.WeldManager();
    if (preview) previewEnd.Watch(preview);
    // The next generation deletes the parts the weld reads: it stops first.
    EXPECT_TRUE(importer.GenerateDesign());
    EXPECT_NE(importer.WeldManager(), nullptr);
    EXPECT_NE(importer.WeldManager(), preview);
    return true;
  });
  TklDuctWeldThreadManager* final = nullptr;
  WeldEnd finalEnd;
  std::unique_ptr<Ductsetyp> design;
  {
    TklDXFDuctImporter importer;
    design = importer.ImportFromProcedure(WeldedDrawing());
    ASSERT_NE(design, nullptr);
    ASSERT_NE(preview, nullptr);
    final = importer.WeldManager();
    ASSERT_NE(final, nullptr);
    finalEnd.Watch(final);
  }
  // The design goes before its weld has ended, and stops it.
  design.reset();
  FinishWeld(final, finalEnd.Watcher);
  while (!previewEnd.Watcher.Gone) TklMainThreadQueue::Serve();
  EXPECT_TRUE(previewEnd.Ended);
  EXPECT_FALSE(previewEnd.HandedOver);
  EXPECT_TRUE(finalEnd.Ended);
  EXPECT_FALSE(finalEnd.HandedOver);
}

}  // namespace
