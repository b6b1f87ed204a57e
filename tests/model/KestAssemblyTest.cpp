/*
 * Tests designs of linked parts: the bytes they are written as, the IDs their parts receive, and
 * what loading, saving, pasting, inserting and appending do on success and on failure. Many tests
 * send a design through a file or a clipboard and compare raw bytes. Two result conventions meet
 * here: ReadDesignBytes, LinkPartNodes, LinkNodeToPart, AppendCopiesOf and ResolvePartRange return
 * true on failure, while load, save and clipboard calls give true on success. The global
 * clipboard, the file size limit and the signal handler belong to the process, so tests prepare or
 * restore them.
 */
#include "DesignBytes.h"
#include "common/ModuleEnvironment.h"
#include "common/SaveTemporaries.h"
#include "foundation/KelObjectArena.h"
#include "foundation/KelStringStream.h"
#include "model/KelMemoryClipboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <sys/resource.h>

namespace arc_test_KestAssemblyTest {
namespace {

namespace {

std::filesystem::path GoldenFile() { return TestDataFolder() / "three-part-design.k6z"; }

// Partner IDs and link types of every link, node by node.
std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> LinksOf(const Partyp& part) {
  // Nodes and links are numbered from 1. A node without links still adds an empty entry, so that
  // position n - 1 stands for node n and two parts can be compared node by node.
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> nodes;
  for (int n = 1; n <= part.NodeCount(); ++n) {
    auto& links = nodes.emplace_back();
    for (int k = 1; k <= part.LinkCountOfNode(n); ++k) {
      links.emplace_back(part.GetLinkOfNode(n, k)->GetPartnerID(), part.GetLinkOfNode(n, k)->GetLinkType());
    }
  }
  return nodes;
}

TEST(KestAssembly, StreamSizesAreExact) {
  Assemblytyp design;
  const std::size_t empty = DesignBytes(design).size();
  // The sums below build on these 69 bytes: a part adds 90, a node 58, a link 54 and an enabled
  // representation 27. The totals run 159, 217, 361 and 505, and fall to 478 when one
  // representation is disabled.
  EXPECT_EQ(empty, 69u);
  auto plain = std::make_unique<Partyp>();
  Partyp& first = *plain;
  design.AddPart(std::move(plain));
  EXPECT_EQ(DesignBytes(design).size(), empty + 90);
  first.AddNode(0.0);
  EXPECT_EQ(DesignBytes(design).size(), empty + 90 + 58);
  design.AddPart(std::make_unique<Partyp>());
  // The base design makes no link pairs, so only one-sided links exist here.
  EXPECT_TRUE(design.LinkPartNodes(1, 2, 1, 1));
  ASSERT_FALSE(design.LinkNodeToPart(1, 1, 2));
  EXPECT_EQ(DesignBytes(design).size(), empty + 2 * 90 + 58 + 54);
  auto withViews = std::make_unique<TestPart>();
  TestPart& test = *withViews;
  design.AddPart(std::move(withViews));
  EXPECT_EQ(DesignBytes(design).size(), empty + 3 * 90 + 58 + 54 + 2 * 27);
  test.GetRepresentation(2)->SetEnabled(false);
  EXPECT_EQ(DesignBytes(design).size(), empty + 3 * 90 + 58 + 54 + 27);
}

TEST(KestAssembly, EmptyDesignReadsBackEmpty) {
  TestDesign design;
  const Bytes bytes = DesignBytes(design);
  TestDesign read;
  // The target starts with a part, so reading an empty design has to remove what was there and not
  // merely add nothing.
  read.AddTestPart({0.0});
  EXPECT_FALSE(ReadDesignBytes(read, bytes));
  EXPECT_TRUE(read.IsEmpty());
}

TEST(KestAssembly, ThreePartDesignMatchesTheGoldenFile) {
  TestDesign design;
  BuildThreePartDesign(design);
  TemporaryFolder folder;
  const auto file = folder.Path() / "three.k6z";
  ASSERT_TRUE(design.SaveToFileWithDefaultView(file).Ok());
  // The comparison is byte for byte, so a change to the written format or to BuildThreePartDesign
  // makes the golden file disagree.
  EXPECT_EQ(FileBytes(file), FileBytes(GoldenFile()));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".~save"));
}

// A link planted at "d.k6z.~save" once made a save overwrite the link's
// target and turned the design into a link to it.
TEST(KestAssembly, ASaveWritesOnlyItsOwnTemporaryFile) {
  TestDesign design;
  BuildThreePartDesign(design);
  ExpectSavesWriteOnlyTheirOwnFiles(
      "d.k6z", ".~save", [&](const std::filesystem::path& target) { return design.SaveToFileWithDefaultView(target); });
}

TEST(KestAssembly, RoundTripKeepsPartsLinksAndBytes) {
  TestDesign original;
  BuildThreePartDesign(original);
  TestDesign loaded;
  TklView view;
  ASSERT_TRUE(loaded.LoadFromFile(view, GoldenFile()));
  // SameAs comes first as a gate. The loop after it repeats the comparison in detail, so that a
  // failure points to the position, link or selection that differs.
  ASSERT_TRUE(loaded.SameAs(original));
  for (int i = 1; i <= 3; ++i) {
    const Partyp& a = *original.GetPart(i);
    const Partyp& b = *loaded.GetPart(i);
    ASSERT_EQ(a.NodeCount(), b.NodeCount());
    for (int n = 1; n <= a.NodeCount(); ++n) EXPECT_EQ(a.GetNodePosition(n), b.GetNodePosition(n));
    EXPECT_EQ(LinksOf(a), LinksOf(b)) << "part " << i;
    EXPECT_EQ(a.SelectedRepresentationIndex(), b.SelectedRepresentationIndex());
  }
  EXPECT_EQ(loaded.Part(3).SelectedRepresentationIndex(), 2);
  // Loading shows the selected representations.
  EXPECT_EQ(loaded.ShownRepresentationOfPart(3), 2);
  EXPECT_TRUE(loaded.Part(3).Representation(2).built);
  TemporaryFolder folder;
  ASSERT_TRUE(loaded.SaveToFile(view, folder.Path() / "again.k6z"));
  // Saving what was loaded must give the golden bytes again, which also catches data that is read
  // but then written differently.
  EXPECT_EQ(FileBytes(folder.Path() / "again.k6z"), FileBytes(GoldenFile()));
}

// A design whose file is large enough that its parts are read into an
// object arena (more than half a chunk): it reads back with every link and the same
// bytes, and its parts still go one by one, in any order, as the user
// deletes them.
TEST(KestAssembly, ALargeDesignReadsBackWholeAndItsPartsGoOneByOne) {
  // Being a multiple of 3 makes the deletion loop below start at the last part, end at part 3 and
  // remove exactly 4200 / 3 = 1400 parts.
  constexpr int kParts = 4200;  // a multiple of 3
  TestDesign original;
  for (int i = 1; i <= kParts; ++i) {
    original.AddTestPart({0.0, 1.0}, i);
    if (i > 1) {
      // Node 2 of each part is joined to node 1 of the next, so the design is one long chain and
      // links cross between neighbouring parts throughout.
      ASSERT_FALSE(original.LinkPartNodes(i - 1, i, 2, 1));
    }
  }
  TemporaryFolder folder;
  TklView view;
  ASSERT_TRUE(original.SaveToFile(view, folder.Path() / "large.k6z"));
  // Guards the premise of the test: a smaller file would not be read into an arena, and the rest
  // would pass without testing it.
  ASSERT_GT(std::filesystem::file_size(folder.Path() / "large.k6z"), TklObjectArena::kChunkSize / 2);
  TestDesign loaded;
  ASSERT_TRUE(loaded.LoadFromFile(view, folder.Path() / "large.k6z"));
  ASSERT_TRUE(loaded.SameAs(original));
  // The first and last part have one neighbour and the middle one has two, so both kinds of chain
  // member are sampled.
  for (int i : {1, kParts / 2, kParts}) EXPECT_EQ(LinksOf(*loaded.GetPart(i)), LinksOf(*original.GetPart(i)));
  ASSERT_TRUE(loaded.SaveToFile(view, folder.Path() / "again.k6z"));
  EXPECT_EQ(FileBytes(folder.Path() / "again.k6z"), FileBytes(folder.Path() / "large.k6z"));
  // Every third part, then the rest, each from the end.
  for (int i = kParts; i >= 1; i -= 3) loaded.DeletePart(i);
  // 4200 - 1400 leaves 2800. Deleting from the end keeps the indexes of the parts still to be
  // deleted from shifting.
  EXPECT_EQ(loaded.PartCount(), kParts - kParts / 3);
  while (loaded.PartCount() > 0) loaded.DeletePart(loaded.PartCount());
  EXPECT_TRUE(loaded.IsEmpty());
}

TEST(KestAssembly, FreshPartsGetIncreasingIDsThatAreNotReused) {
  TestDesign design;
  for (int i = 0; i < 3; ++i) design.AddNewPart();
  EXPECT_EQ(design.PartIDAt(1), 1);
  EXPECT_EQ(design.PartIDAt(2), 2);
  EXPECT_EQ(design.PartIDAt(3), 3);
  // IDs 1 and 3 remain, and the new part takes 4, one above the largest, and not the free 2. It
  // stands at index 3, so index and ID differ from here on.
  design.DeletePart(2);
  design.AddNewPart();
  EXPECT_EQ(design.PartIDAt(3), 4);
  // A part that arrives with an ID above the others still gets the next one.
  auto part = std::make_unique<TestPart>();
  // The incoming ID counts towards the largest: with 4 in the design and 12 arriving, the part is
  // renumbered to 13.
  part->SetID(12);
  design.AddPart(std::move(part));
  EXPECT_EQ(design.PartIDAt(4), 13);
  // None is left above the largest ID: the part is refused.
  auto last = std::make_unique<TestPart>();
  last->SetID(std::numeric_limits<std::int32_t>::max());
  // AddPart returns 0 for a refused part, which cannot be mistaken for a position because parts
  // count from 1.
  EXPECT_EQ(design.AddPart(std::move(last)), 0);
  // Now the largest ID sits in the design itself, which blocks AddNewPart in the same way. The
  // count stays at 4.
  design.GetPart(4)->SetID(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(design.AddNewPart(), 0);
  EXPECT_EQ(design.PartCount(), 4);
}

TEST(KestAssembly, InsertingAFileShiftsItsIDsAndKeepsItsLinks) {
  TestDesign source;
  source.AddTestPart({0.0});
  source.AddTestPart({0.0});
  ASSERT_FALSE(source.LinkPartNodes(1, 2, 1, 1));
  TemporaryFolder folder;
  ASSERT_TRUE(source.SaveToFileWithDefaultView(folder.Path() / "pair.k6z").Ok());

  TestDesign design;
  for (int i = 0; i < 5; ++i) design.AddTestPart({0.0});
  ASSERT_EQ(design.MaxPartID(), 5);
  // The inserted parts bring IDs 1 and 2, and the design's largest is 5, so they become 6 and 7.
  // Their stored partner IDs must move by the same 5, or part 6 would claim to be linked to the
  // design's own part 2.
  ASSERT_TRUE(design.InsertFromFile(folder.Path() / "pair.k6z"));
  ASSERT_EQ(design.PartCount(), 7);
  EXPECT_EQ(design.PartIDAt(6), 6);
  EXPECT_EQ(design.PartIDAt(7), 7);
  EXPECT_TRUE(design.ArePartIndexesLinked(6, 7));
  // A link between two parts is kept at both ends, so each direction is checked for itself.
  EXPECT_TRUE(design.ArePartIndexesLinked(7, 6));
  EXPECT_EQ(design.PartnerIDOfPart(6, 0, 1), 7);
}

TEST(KestAssembly, OffsetIDsMovesPartnerIDsToo) {
  TestDesign design;
  for (int i = 0; i < 5; ++i) design.AddTestPart({0.0});
  ASSERT_FALSE(design.LinkPartNodes(3, 5, 1, 1));
  // The part's own ID goes from 3 to 103 and the partner it stores from 5 to 105, although the
  // design holds only five parts. Whoever shifts IDs must therefore shift all linked parts by the
  // same amount.
  design.GetPart(3)->OffsetIDs(100);
  EXPECT_EQ(design.PartIDAt(3), 103);
  EXPECT_EQ(design.GetPart(3)->PartnerIDInNodes(0, 1), 105);
}

TEST(KestAssembly, AStreamOfAnotherFileTypeIsRefusedAndLeavesTheDesignAsItWas) {
  // The ducting design holds the same three parts, so its file is well formed and only its type
  // gives a reason to refuse it.
  TestDuctingDesign ducting;
  BuildThreePartDesign(ducting);
  TemporaryFolder folder;
  const auto file = folder.Path() / "duct.k6z";
  ASSERT_TRUE(ducting.SaveToFileWithDefaultView(file).Ok());
  TestDesign design;
  Partyp* part = &design.AddTestPart({0.0});
  const Bytes before = DesignBytes(design);
  TklView view;
  EXPECT_FALSE(design.LoadFromFile(view, file));
  EXPECT_EQ(DesignBytes(design), before);
  EXPECT_FALSE(design.LoadFromFile(view, folder.Path() / "missing.k6z"));
  EXPECT_EQ(DesignBytes(design), before);
  // Equal bytes could also come from a part that was rebuilt. The same address shows that the old
  // part was left in place.
  EXPECT_EQ(design.GetPart(1), part);
}

TEST(KestAssembly, CopyAndPasteGiveTheSameLinkedDesign) {
  TestDesign design;
  BuildThreePartDesign(design);
  TklView view;
  ASSERT_TRUE(design.CopyToClipboard(view));
  auto pasted = design.CreateEmpty();
  ASSERT_TRUE(pasted->PasteFromClipboard(view));
  EXPECT_TRUE(pasted->SameAs(design));
  EXPECT_TRUE(pasted->ArePartIndexesLinked(1, 2));
  EXPECT_TRUE(pasted->ArePartIndexesLinked(3, 2));
  // Parts 1 and 3 are each linked to part 2 but not to each other, so pasting must not add links
  // either.
  EXPECT_FALSE(pasted->ArePartIndexesLinked(1, 3));
  EXPECT_EQ(DesignBytes(*pasted), DesignBytes(design));
}

TEST(KestAssembly, AFailedCopyLeavesTheClipboardAsItWas) {
  TestDesign good;
  BuildThreePartDesign(good);
  TklView view;
  // The clipboard and the snapshot are filled first, so that the failing writes have good content
  // they could destroy.
  ASSERT_TRUE(good.CopyToClipboard(view));
  TklMemoryClipboard snapshot(100);
  ASSERT_TRUE(good.WriteSnapshot(snapshot, view).Ok());
  const Bytes copied = ClipboardBytes(TklMemoryClipboard::Global());
  const Bytes snapped = ClipboardBytes(snapshot);
  TestDesign broken;
  broken.AddTestPart({0.0});
  // The second part refuses, after the first has been accepted for writing. A target written to
  // directly would by then hold half a design.
  broken.AddTestPart({1.0}).failWrite = true;
  const TklResult<> refused = broken.CopyToClipboard(view);
  EXPECT_FALSE(refused);
  // The reason names the clipboard the stream could not be written to.
  EXPECT_EQ(refused.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(refused.Reason().Text(), "Cannot write \"clipboard\".");
  // An undo snapshot that cannot be written says so too.
  const TklResult<> unsnapped = broken.WriteSnapshot(snapshot, view);
  EXPECT_FALSE(unsnapped);
  EXPECT_EQ(unsnapped.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(ClipboardBytes(TklMemoryClipboard::Global()), copied);
  EXPECT_EQ(ClipboardBytes(snapshot), snapped);
  auto pasted = good.CreateEmpty();
  ASSERT_TRUE(pasted->PasteFromClipboard(view));
  EXPECT_TRUE(pasted->SameAs(good));
}

TEST(KestAssembly, PastingAnEmptyClipboardFailsAndLeavesTheTargetAsItWas) {
  // The clipboard is shared by the process and may still hold what an earlier test copied.
  TklMemoryClipboard::Global().Clear();
  TestDesign target;
  Partyp* part = &target.AddTestPart({0.0});
  const Bytes before = DesignBytes(target);
  TklView view;
  EXPECT_FALSE(target.PasteFromClipboard(view));
  EXPECT_EQ(DesignBytes(target), before);
  EXPECT_EQ(target.GetPart(1), part);
}

TEST(KestAssembly, SnapshotRestoresTheDesign) {
  TestDesign design;
  BuildThreePartDesign(design);
  const Bytes before = DesignBytes(design);
  TklMemoryClipboard snapshot(10000);
  TklView view;
  ASSERT_TRUE(design.WriteSnapshot(snapshot, view).Ok());
  // The design is changed in both directions, one part removed and one added. Restoring has to
  // replace the whole content, including the links that went with part 2.
  design.DeletePart(2);
  design.AddTestPart({4.0});
  ASSERT_TRUE(design.RestoreSnapshot(snapshot, view));
  EXPECT_EQ(DesignBytes(design), before);
  EXPECT_TRUE(design.ArePartIndexesLinked(2, 3));
}

TEST(KestAssembly, AppendCopiesOfPutsTheReceiversPartsAboveTheCopies) {
  TestDesign source;
  source.AddTestPart({0.0});
  source.AddTestPart({0.0});
  ASSERT_FALSE(source.LinkPartNodes(1, 2, 1, 1));
  TestDesign receiver;
  receiver.AddTestPart({0.0});
  receiver.AddTestPart({0.0});
  receiver.AddTestPart({0.0});
  receiver.DeletePart(2);  // IDs 1 and 3
  ASSERT_FALSE(receiver.AppendCopiesOf(source));
  ASSERT_EQ(receiver.PartCount(), 4);
  // The receiver's IDs move up by the source's largest ID, 2: 1 becomes 3 and 3 becomes 5. The
  // copies keep IDs 1 and 2, and with them their links, but come after the receiver's parts in
  // position.
  EXPECT_EQ(receiver.PartIDAt(1), 3);
  EXPECT_EQ(receiver.PartIDAt(2), 5);
  EXPECT_EQ(receiver.PartIDAt(3), 1);
  EXPECT_EQ(receiver.PartIDAt(4), 2);
  EXPECT_TRUE(receiver.ArePartIndexesLinked(3, 4));
}

TEST(KestAssembly, AFailedAppendLeavesTheReceiverAsItWas) {
  TestDesign source;
  source.AddTestPart({0.0});
  source.AddTestPart({0.0});
  ASSERT_FALSE(source.LinkPartNodes(1, 2, 1, 1));
  // The refusal comes at the second part, so the receiver must not yet have been renumbered or
  // given the first copy when it is noticed.
  source.Part(2).refuseCopy = true;
  TestDesign receiver;
  receiver.AddTestPart({0.0});
  receiver.AddTestPart({0.0});
  ASSERT_FALSE(receiver.LinkPartNodes(1, 2, 1, 1));
  const Bytes before = DesignBytes(receiver);
  EXPECT_TRUE(receiver.AppendCopiesOf(source));
  EXPECT_EQ(DesignBytes(receiver), before);
}

// A three-part design saved well into a folder of its own: the good file a
// failed save must leave as it is.
struct GoodSave {
  GoodSave() {
    BuildThreePartDesign(design);
    EXPECT_TRUE(design.SaveToFileWithDefaultView(file).Ok());
    good = FileBytes(file);
  }
  // The order of the members matters: file is built from folder, and the tests unpack the struct
  // by position as folder, file, design, good.
  TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "design.k6z";
  TestDesign design;
  Bytes good;
};

TEST(KestAssembly, AFailedSaveKeepsTheGoodFile) {
  GoodSave saved;
  auto& [folder, file, design, good] = saved;
  design.AddTestPart({0.0}).failWrite = true;
  EXPECT_FALSE(design.SaveToFileWithDefaultView(file).Ok());
  EXPECT_EQ(FileBytes(file), good);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".~save"));
}

// The design saved while the process may write files of at most `bytes`,
// as a full disk refuses more; true when the save failed.
bool SaveUnderFileSizeLimit(TestDesign& design, TklView& view, const std::filesystem::path& file, rlim_t bytes,
                            TklLoadError& reason) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("getrlimit failed");
  // Only the soft limit is lowered. The hard limit stays, because a process without privileges
  // could not raise it again afterwards.
  const rlimit small{bytes, limit.rlim_max};
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the save can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("setrlimit failed");
  const auto saved = design.SaveToFile(view, file);
  // The caller's reason is set only on failure and keeps its earlier value when the save succeeds.
  if (!saved) reason = saved.Reason();
  const bool failed = !saved;
  // The limit is lifted before the old handler returns, so there is no moment when the low limit
  // could raise a signal that ends the process.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  return failed;
}

// Why a save failed, in the system's words, naming the file: a missing
// folder, a file where a folder should be, a file larger than the process
// may write (as a full disk refuses it), a part that refuses to be written.
// The good file stays, and no temporary file is left.
TEST(KestAssembly, AFailedSaveSaysWhy) {
  GoodSave saved;
  auto& [folder, file, design, good] = saved;
  const auto quote = [](const std::filesystem::path& name) { return "\"" + name.string() + "\""; };
  TklView view;
  for (const auto& target : {folder.Path() / "missing" / "design.k6z", file / "design.k6z"}) {
    const auto reasonResult = design.SaveToFile(view, target);
    EXPECT_FALSE(reasonResult);
    const TklLoadError reason = reasonResult.Reason();
    // Both targets lack a usable parent folder, but the system tells them apart: one parent does
    // not exist, the other is the saved file itself.
    const char* why = target.parent_path() == file ? "Not a directory" : "No such file or directory";
    EXPECT_EQ(reason.Text(), "Cannot write " + quote(target) + ": " + why + ".");
  }
  {
    TklLoadError reason;
    // 64 bytes are fewer than even an empty design needs (69), so this save cannot fit.
    EXPECT_TRUE(SaveUnderFileSizeLimit(design, view, file, 64, reason));
    EXPECT_EQ(reason.Text(), "Cannot write " + quote(file) + ": File too large.");
  }
  design.AddTestPart({0.0}).failWrite = true;
  const auto reasonResult = design.SaveToFile(view, file);
  EXPECT_FALSE(reasonResult);
  const TklLoadError reason = reasonResult.Reason();
  // A part that refuses leaves no system error behind, so the text ends after the file name
  // without a cause.
  EXPECT_EQ(reason.Text(), "Cannot write " + quote(file) + ".");
  EXPECT_EQ(FileBytes(file), good);
  // The one entry left is design.k6z; a forgotten temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A save that fails while its records are still being laid (the first
// chunk of a design of more than one cannot be written) says why, and
// leaves the good file as it was with no temporary file beside it.
TEST(KestAssembly, ASaveThatFailsMidwayLeavesTheGoodFile) {
  GoodSave saved;
  auto& [folder, file, design, good] = saved;
  while (design.PartCount() < 5000) design.AddTestPart({0.0, 1.0});
  TklView view;
  TklLoadError reason;
  EXPECT_TRUE(SaveUnderFileSizeLimit(design, view, file, MemoryBanktyp::kWriteChunk / 2, reason));
  EXPECT_EQ(reason.Text(), "Cannot write \"" + file.string() + "\": File too large.");
  EXPECT_EQ(FileBytes(file), good);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // Without the limit the same design is saved whole, past one chunk.
  ASSERT_TRUE(design.SaveToFile(view, file));
  // Confirms that the design really spans more than one chunk, without which the limited save
  // above would not have failed midway.
  EXPECT_GT(FileBytes(file).size(), MemoryBanktyp::kWriteChunk);
}

TEST(KestAssembly, ConvertFolderSkipsAndReportsFilesThatDoNotLoad) {
  TemporaryFolder source;
  TemporaryFolder target;
  TestDesign design;
  BuildThreePartDesign(design);
  ASSERT_TRUE(design.SaveToFileWithDefaultView(source.Path() / "good.k6z").Ok());
  WriteFileBytes(source.Path() / "broken.k6z", Bytes{1, 2, 3});
  const std::vector<TklLoadError> failed =
      Assemblytyp::ConvertFolder(TestDesign(), source.Path(), "*.k6z", target.Path(), 1.0);
  // The one file skipped, and why: three bytes are no design.
  ASSERT_EQ(failed.size(), 1u);
  // The subject is the full source path, so the caller can tell which file of the folder was
  // skipped. The good file is still converted.
  EXPECT_EQ(failed[0].Subject, (source.Path() / "broken.k6z").string());
  EXPECT_NE(failed[0].Failure, TklLoadFailure::None);
  EXPECT_EQ(FileBytes(target.Path() / "good.k6z"), FileBytes(source.Path() / "good.k6z"));
  EXPECT_FALSE(std::filesystem::exists(target.Path() / "broken.k6z"));
}

TEST(KestAssembly, RangesNamesAndClones) {
  TestDesign design;
  int first = -1;
  int last = -1;
  // True means that the index names no part. On an empty design both ends come back as 0,
  // replacing the -1 set above.
  EXPECT_TRUE(design.ResolvePartRange(0, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  BuildThreePartDesign(design);
  EXPECT_FALSE(design.ResolvePartRange(2, first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 2);
  EXPECT_TRUE(design.ResolvePartRange(4, first, last));
  EXPECT_EQ(design.GetPartName(0), "");
  EXPECT_EQ(design.GetPartName(3), "Part-3");
  // Asking for a part that does not exist gives a default instead of an error: an empty name,
  // colour 0 and representation 1.
  EXPECT_EQ(design.GetColourOfPart(9), 0u);
  EXPECT_EQ(design.SelectedRepresentationOfPart(9), 1);

  TklParts none;
  auto empty = design.CloneKeepingOnly(none);
  EXPECT_TRUE(empty->IsEmpty());
  // Applied to a reference to a polymorphic object, typeid gives the type of the object itself,
  // which shows that the clone is a TestDesign and not just its base.
  const auto& emptyDesign = *empty;
  EXPECT_EQ(typeid(emptyDesign), typeid(TestDesign));
  TklParts keep;
  keep.AddPart(design.GetPart(1));
  keep.AddPart(design.GetPart(2));
  auto kept = design.CloneKeepingOnly(keep);
  ASSERT_EQ(kept->PartCount(), 2);
  EXPECT_TRUE(kept->ArePartIndexesLinked(1, 2));
  // Part 2 was linked to parts 1 and 3. Part 3 is not kept, so its link has to go too and one
  // remains.
  EXPECT_EQ(kept->LinkCountOfPart(2, 0), 1);
}

// Damaged copies of the golden file either fail, leaving the design empty,
// or load as a design that can be written again.
void ExpectSafeLoad(const Bytes& bytes) {
  TestDesign design;
  // True means the read failed. In the other case the design is written out again, which makes the
  // writer go through everything that was accepted from the damaged bytes.
  if (ReadDesignBytes(design, bytes)) {
    EXPECT_TRUE(design.IsEmpty());
  } else {
    EXPECT_FALSE(DesignBytes(design).empty());
  }
}

TEST(KestAssembly, EveryPrefixOfTheGoldenFileLoadsSafely) {
  const Bytes golden = FileBytes(GoldenFile());
  ASSERT_EQ(golden.size(), 1065u);
  // The loop stops one byte short of the whole file, so every prefix tried is incomplete and must
  // be refused, even the one of 1064 bytes.
  for (std::size_t n = 0; n < golden.size(); ++n) {
    ExpectSafeLoad(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n)));
    TestDesign design;
    EXPECT_TRUE(ReadDesignBytes(design, Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n))))
        << n;
  }
}

TEST(KestAssembly, EverySingleFlippedByteLoadsSafely) {
  const Bytes golden = FileBytes(GoldenFile());
  for (std::size_t i = 0; i < golden.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and all eight. Unlike a cut file, such a file
    // may still load, for example when only a stored number changes, so a failure is not demanded.
    for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes damaged = golden;
      damaged[i] ^= mask;
      ExpectSafeLoad(damaged);
    }
  }
}

}  // namespace

namespace {

TEST(KestAssembly, DumpsNameTheClassesIDsAndNodeSets) {
  TestDesign design;
  BuildThreePartDesign(design);
  TklStringStream stream;
  stream.SetIndentWidthOverride(0);
  design.DumpToTranscript("", stream);
  design.DumpPartsWithIDs(stream);
  design.DumpNodeSets(stream);
  const std::string text = stream.Text();
  for (const char* expected : {"Design Type: Design", "Elements: 3", "PART: Part", "Index: 2", "Name: Part-2",
                               "[ID:2 Owner:", "[Node-Sets:4]", "[ID:3 type:0]"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_NE(TestPart().ClassName().find("TestPart"), std::string::npos);
  TklStringStream alone;
  // A part that belongs to no design has ID 0 and prints its owner as nil, so dumping it must not
  // need an owner.
  TestPart().DumpWithID(alone);
  EXPECT_NE(alone.Text().find("[ID:0 Owner:nil]"), std::string::npos);
}

TEST(KestAssembly, TheWalkVisitsEveryPartNodeAndLink) {
  struct CountingDesign : TestDesign {
    void VisitPart(Partyp&) override { ++parts; }
    void VisitNode(LinkNodetyp&) override { ++nodes; }
    void VisitLink(Linktyp&) override { ++links; }
    int parts = 0, nodes = 0, links = 0;
  } design;
  BuildThreePartDesign(design);
  EXPECT_TRUE(design.WalkAll());
  EXPECT_EQ(design.parts, 3);
  EXPECT_EQ(design.nodes, 6);
  // Links are counted at each end: the pairs 1-2 and 3-2 give four visits, not two.
  EXPECT_EQ(design.links, 4);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KestAssemblyTest
