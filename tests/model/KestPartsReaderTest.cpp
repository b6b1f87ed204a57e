#include "DesignBytes.h"
#include "model/KelMemoryClipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps what the design was when it was first told, and stops reading then,
// as a worker's task does.
class RecordingReader : public TklPartsReader {
 public:
  void PartsChanging(Assemblytyp& design) override {
    ++Told;
    Count = design.PartCount();
    Seen = DesignBytes(design);
    design.RemovePartsReader(this);
  }
  int Told = 0;
  int Count = -1;
  Bytes Seen;
};

struct ListEdit {
  const char* Name;
  std::function<void(TestDesign&)> Edit;
};

// Every way the list of parts changes tells the reader first, once, while
// the design is exactly as it was: no part gone, none unlinked, none added.
TEST(KestPartsReader, IsToldBeforeEveryChangeOfThePartList) {
  TklView view;
  TklMemoryClipboard snapshot(10000);
  const std::vector<ListEdit> edits = {
      {"delete", [](TestDesign& d) { d.DeletePart(2); }},
      {"free", [](TestDesign& d) { TklEventObject::FreeIfAssigned(d.GetPart(2)); }},
      {"cut", [](TestDesign& d) { d.RemovePart(2).reset(); }},
      {"delete listed",
       [](TestDesign& d) {
         TklParts list;
         list.AddPart(d.GetPart(3));
         list.AddPart(d.GetPart(1));
         d.DeleteListedParts(list);
       }},
      {"delete range", [](TestDesign& d) { d.DeleteParts(1, 2); }},
      {"delete all", [](TestDesign& d) { d.DeleteAll(); }},
      {"clear", [](TestDesign& d) { d.Clear(); }},
      {"swap", [](TestDesign& d) { d.SwapParts(1, 3); }},
      {"add", [](TestDesign& d) { d.AddNewPart(); }},
      {"move out",
       [](TestDesign& d) {
         TestDesign other;
         other.MoveAllPartsFrom(d);
       }},
      {"restore", [&](TestDesign& d) { ASSERT_TRUE(d.RestoreSnapshot(snapshot, view)); }},
  };
  for (const ListEdit& edit : edits) {
    TestDesign design;
    BuildThreePartDesign(design);
    ASSERT_TRUE(design.WriteSnapshot(snapshot, view).Ok());
    const Bytes before = DesignBytes(design);
    RecordingReader reader;
    design.AddPartsReader(&reader);
    design.AddPartsReader(&reader);
    edit.Edit(design);
    EXPECT_EQ(reader.Told, 1) << edit.Name;
    EXPECT_EQ(reader.Count, 3) << edit.Name;
    EXPECT_TRUE(reader.Seen == before) << edit.Name;
  }
}

// Edits that leave the list as it is tell nothing; a reader taken off is
// not told.
TEST(KestPartsReader, IsNotToldOfNoChangeOrOnceRemoved) {
  TestDesign design;
  BuildThreePartDesign(design);
  RecordingReader reader;
  design.AddPartsReader(&reader);
  design.DeletePart(0);
  design.DeletePart(4);
  design.SwapParts(1, 4);
  EXPECT_EQ(design.RemovePart(9), nullptr);
  design.DeleteListedParts(TklParts());
  EXPECT_EQ(reader.Told, 0);
  design.RemovePartsReader(&reader);
  design.DeletePart(1);
  EXPECT_EQ(reader.Told, 0);
  EXPECT_EQ(design.PartCount(), 2);
}

// A design that ends tells its readers before its parts go, also one whose
// destroyed signal comes only after them.
TEST(KestPartsReader, IsToldBeforeAnEndingDesignsPartsGo) {
  RecordingReader onStack;
  {
    TestDesign design;
    BuildThreePartDesign(design);
    design.AddPartsReader(&onStack);
  }
  EXPECT_EQ(onStack.Told, 1);
  EXPECT_EQ(onStack.Count, 3);
  RecordingReader onHeap;
  auto design = std::make_unique<TestDesign>();
  BuildThreePartDesign(*design);
  design->AddPartsReader(&onHeap);
  design.reset();
  EXPECT_EQ(onHeap.Told, 1);
  EXPECT_EQ(onHeap.Count, 3);
}

}  // namespace
