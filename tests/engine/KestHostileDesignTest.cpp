// Design files that would make a weld run without bound, or reload to
// another design, are refused on load: the load names the record and the
// design stays as it was.

#include "common/ModuleEnvironment.h"
#include "drawing/KelView.h"
#include "engine/KestDuct.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<char> HostileFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each fixture is the one-part round-to-rectangle design with one value
// changed; the offset is where the changed record begins.
TEST(HostileDesign, AnUnboundedOrNonFiniteValueIsRefusedAndChangesNothing) {
  const struct {
    const char* file;
    const char* tag;
    std::uint64_t offset;
  } cases[] = {
      {"part-angle-step-1e-5.k6z", "2258", 351},
      {"part-end-angle-62800.k6z", "2257", 335},
      {"part-axis-end-y-nan.k6z", "1109", 216},
  };
  TemporaryFolder folder;
  Ductsetyp design;
  TklView view;
  ASSERT_TRUE(design.LoadFromFile(view, TestDataFolder() / "weld" / "round-to-rectangle.k6z"));
  const auto before = folder.Path() / "before.k6z";
  ASSERT_TRUE(design.SaveToFile(view, before));
  for (const auto& c : cases) {
    const auto file = TestDataFolder() / c.file;
    const auto reasonResult = design.LoadFromFile(view, file);
    EXPECT_FALSE(reasonResult) << c.file;
    const TklLoadError reason = reasonResult.Reason();
    EXPECT_EQ(reason.Failure, TklLoadFailure::DamagedRecord) << c.file;
    EXPECT_EQ(reason.Detail, c.tag) << c.file;
    EXPECT_EQ(reason.Offset, c.offset) << c.file;
    EXPECT_EQ(reason.Text(), "\"" + file.string() + "\" has a damaged record " + c.tag + " at byte " +
                                 std::to_string(c.offset) + ".");
    const TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(file, 1);
    EXPECT_FALSE(loaded.Ok()) << c.file;
    EXPECT_EQ(loaded.Reason().Text(), reason.Text()) << c.file;
    const auto after = folder.Path() / "after.k6z";
    ASSERT_TRUE(design.SaveToFile(view, after));
    EXPECT_EQ(HostileFileBytes(after), HostileFileBytes(before)) << c.file;
  }
}

}  // namespace
