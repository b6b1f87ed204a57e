#include "StreamBytes.h"
#include "common/ModuleEnvironment.h"
#include "model/KestBank.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(MemoryBanktyp, ReadsEveryByteInOrderBufferedOrNot) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "large.bin";
  // Larger than two read buffers, so a buffered store refills with unread
  // bytes left over.
  Bytes bytes(120007);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  WriteFile(file, bytes);

  for (std::uint8_t mode : {std::uint8_t{0}, MemoryBanktyp::kUnbuffered}) {
    SCOPED_TRACE(int{mode});
    auto bank = MemoryBanktyp::CreateReader(file, mode);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->IsBuffered(), mode == 0);
    Bytes read;
    std::uint8_t chunk[255];
    std::size_t size = 1, count = 0;
    while (read.size() + size <= bytes.size()) {
      ASSERT_FALSE(bank->ReadBytes(chunk, size, count));
      read.insert(read.end(), chunk, chunk + count);
      size = size % 255 + 1;
    }
    const std::size_t left = bytes.size() - read.size();
    EXPECT_TRUE(bank->ReadBytes(chunk, left + 1, count));
    EXPECT_EQ(count, left);
    read.insert(read.end(), chunk, chunk + count);
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(bank->HasIOError());
  }
}

TEST(MemoryBanktyp, AWriteThatIsNotCommittedLeavesTheFormerFileInPlace) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "design.k6z";
  const Bytes former{1, 2, 3};
  WriteFile(file, former);
  {
    auto writer = VersionFiletyp::CreateWriter(file, 2, "Design");
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->WriteInteger(1, 1));
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), former);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(MemoryBanktyp, FilesThatCannotBeOpenedGiveNoVersionFile) {
  TemporaryFolder folder;
  EXPECT_FALSE(MemoryBanktyp::CreateReader(folder.Path() / "missing.k6z", MemoryBanktyp::kUnbuffered));
  EXPECT_FALSE(VersionFiletyp::CreateReader(folder.Path() / "missing.k6z", 0, "Design"));
  EXPECT_FALSE(VersionFiletyp::CreateWriter(folder.Path() / "no folder" / "new.k6z", 2, "Design"));
  WriteFile(folder.Path() / "empty.k6z", {});
  EXPECT_FALSE(VersionFiletyp::CreateReader(folder.Path() / "empty.k6z", 0, "Design"));
}

}  // namespace
