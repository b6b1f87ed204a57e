/*
 * These tests drive the byte store and the version file written over it, against real files in a
 * temporary folder. Reading is checked by pulling a known pattern back in uneven pieces, writing
 * by comparing the bytes of a record-by-record writer with those of a whole-file writer. A writer
 * fills a temporary file beside its target, and Commit puts that file in place, so the tests look
 * at the folder before and after Commit. Read, write and Commit calls return true on failure,
 * hence the many EXPECT_FALSE checks around calls that should succeed.
 */
#include "StreamBytes.h"
#include "common/ModuleEnvironment.h"
#include "model/KestBank.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <vector>

namespace {

// The stream closes when the function returns, so whatever opens the file next sees all the bytes.
// An existing file is replaced.
void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(MemoryBanktyp, ReadsEveryByteInOrderBufferedOrNotOrWhole) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "large.bin";
  // Larger than two read buffers, so a buffered store refills with unread
  // bytes left over.
  Bytes bytes(120007);
  // The i / 256 term shifts the pattern by one in each block of 256 bytes. With i * 7 alone, byte
  // 256 would equal byte 0; here it is 1793, stored as 1, so a refill that is off by 256 bytes
  // shows up in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  WriteFile(file, bytes);

  for (std::uint8_t mode : {std::uint8_t{0}, MemoryBanktyp::kUnbuffered, MemoryBanktyp::kWholeFile}) {
    SCOPED_TRACE(int{mode});
    auto bank = MemoryBanktyp::CreateReader(file, mode);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->IsBuffered(), mode != MemoryBanktyp::kUnbuffered);
    Bytes read;
    std::uint8_t chunk[255];
    std::size_t size = 1, count = 0;
    // Request sizes run from 1 to 255 and start over, a round of 32640 bytes. After three rounds
    // and the sizes 1 to 209, 119865 bytes are read; the next request of 210 would pass the end,
    // so the loop stops with 142 bytes left.
    while (read.size() + size <= bytes.size()) {
      ASSERT_FALSE(bank->ReadBytes(chunk, size, count));
      read.insert(read.end(), chunk, chunk + count);
      size = size % 255 + 1;
    }
    const std::size_t left = bytes.size() - read.size();
    // A request for one byte too many must fail and still deliver the rest, with its length in
    // count. The loop ended because left is below size, so left + 1 is at most 255 and fits the
    // chunk.
    EXPECT_TRUE(bank->ReadBytes(chunk, left + 1, count));
    EXPECT_EQ(count, left);
    read.insert(read.end(), chunk, chunk + count);
    EXPECT_EQ(read, bytes);
    // Running into the end of the file is a short read, not an I/O error.
    EXPECT_FALSE(bank->HasIOError());
  }
}

TEST(MemoryBanktyp, AWriteThatIsNotCommittedLeavesTheFormerFileInPlace) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "design.k6z";
  const Bytes former{1, 2, 3};
  WriteFile(file, former);
  {
    // The writer lives only in this block. It is destroyed without a Commit, and its temporary
    // file must be gone by the time the folder is counted below.
    auto writerOpened = VersionFiletyp::CreateWriter(file, 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->WriteInteger(1, 1));
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), former);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A whole-file writer touches the target only at Commit, in one piece, with
// the bytes a record-by-record writer writes.
TEST(MemoryBanktyp, AWholeFileWriterWritesTheSameBytesAtCommit) {
  TemporaryFolder folder;
  // The lambda returns nothing because ASSERT_EQ needs a void function; a failed ASSERT leaves the
  // lambda, not the test. The writer is also destroyed on return, before the folder is counted.
  const auto write = [](const std::filesystem::path& file, std::uint8_t mode) {
    auto writerOpened = VersionFiletyp::CreateBankWriter(MemoryBanktyp::CreateWriter(file, mode), 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    EXPECT_TRUE(writer);
    for (std::int32_t i = 0; writer && i < 5000; ++i)
      EXPECT_FALSE(writer->WriteBeginBlock(200) || writer->WriteID(201, i) || writer->WriteFloat(202, i * 0.5) ||
                   writer->WriteString(203, std::string(static_cast<std::size_t>(i % 200), 'x')) ||
                   writer->WriteEndBlock(200));
    // The temporary file beside the target is the only other file there.
    std::vector<std::filesystem::path> temporaries;
    // In the second call the folder already holds the committed direct.k6z, so entries are picked
    // by the target's name followed by the temporary suffix.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with(file.filename().string() + ".~save-"))
        temporaries.push_back(entry.path());
    ASSERT_EQ(temporaries.size(), 1u);
    if (mode == MemoryBanktyp::kWholeFile) {
      // These records do not fill a chunk, so in whole-file mode nothing has reached the disk yet
      // and the temporary file is still empty.
      EXPECT_EQ(std::filesystem::file_size(temporaries.front()), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(writer && writer->Commit());
  };
  write(folder.Path() / "direct.k6z", MemoryBanktyp::kUnbuffered);
  write(folder.Path() / "whole.k6z", MemoryBanktyp::kWholeFile);
  std::ifstream direct(folder.Path() / "direct.k6z", std::ios::binary);
  std::ifstream whole(folder.Path() / "whole.k6z", std::ios::binary);
  const Bytes expected(std::istreambuf_iterator<char>(direct), {});
  // The text alone comes to 25 rounds of 0 to 199 characters, 25 * 19900 = 497500 bytes; the other
  // records carry the file past 500000.
  EXPECT_GT(expected.size(), 500000u);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(whole), {}), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// Records of every length up to 240 bytes, in all more than three chunks:
// failed when a write failed.
bool WriteManyRecords(VersionFiletyp& writer) {
  // 7 and 241 share no factor, so 241 records in a row take each length from 0 to 240 once. The
  // average of about 120 characters gives some three million bytes of text in all.
  for (std::int32_t i = 0; i < 25000; ++i) {
    if (writer.WriteBeginBlock(200) || writer.WriteID(201, i) ||
        writer.WriteString(203, std::string(static_cast<std::size_t>(i * 7 % 241), 'x')) ||
        writer.WriteEndBlock(200)) {
      return true;
    }
  }
  return false;
}

// A whole-file writer streams full chunks to its temporary file as it goes,
// still writes the bytes of a record-by-record writer, and touches the
// target only at Commit.
TEST(MemoryBanktyp, AWholeFileWriterStreamsFullChunksAndWritesTheSameBytes) {
  TemporaryFolder folder;
  const auto direct = folder.Path() / "direct.k6z";
  const auto whole = folder.Path() / "whole.k6z";
  auto writerOpened = VersionFiletyp::CreateBankWriter(
      MemoryBanktyp::CreateWriter(direct, MemoryBanktyp::kUnbuffered), 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  ASSERT_TRUE(writer);
  EXPECT_FALSE(WriteManyRecords(*writer) || writer->Commit());
  writerOpened =
      VersionFiletyp::CreateBankWriter(MemoryBanktyp::CreateWriter(whole, MemoryBanktyp::kWholeFile), 2, "Design");
  writer = writerOpened ? writerOpened.Take() : nullptr;
  ASSERT_TRUE(writer);
  EXPECT_FALSE(WriteManyRecords(*writer));
  const Bytes expected = FileBytes(direct);
  ASSERT_GT(expected.size(), 3 * MemoryBanktyp::kWriteChunk);
  EXPECT_FALSE(std::filesystem::exists(whole));
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().starts_with("whole.k6z.~save-")) {
      // The integer division drops the unfinished chunk, which stays in memory until Commit: with
      // 3.4 chunks of data, exactly 3 are on disk here.
      EXPECT_EQ(std::filesystem::file_size(entry.path()), expected.size() / MemoryBanktyp::kWriteChunk *
                                                               MemoryBanktyp::kWriteChunk);
    }
  }
  EXPECT_FALSE(writer->Commit());
  writer.reset();
  EXPECT_EQ(FileBytes(whole), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// A chunk that cannot be written (here: past the size a process may write)
// fails the write at once; Commit fails and the former file stays whole,
// with no temporary file beside it.
TEST(MemoryBanktyp, AChunkThatCannotBeWrittenFailsTheSaveAndKeepsTheFormerFile) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "design.k6z";
  const Bytes former{1, 2, 3};
  WriteFile(file, former);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit is lowered, to one and a half chunks: the first chunk fits and the second
  // crosses the limit. Keeping rlim_max lets the process raise the limit again afterwards.
  const rlimit small{MemoryBanktyp::kWriteChunk + MemoryBanktyp::kWriteChunk / 2, limit.rlim_max};
  // By default SIGXFSZ ends the process. Ignored, it turns the oversized write into an ordinary
  // error the writer can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  {
    auto writerOpened = VersionFiletyp::CreateWriter(file, 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    const bool wrote = writer && !WriteManyRecords(*writer);
    const bool committed = writer && !writer->Commit();
    // The limit and the signal handler belong to the whole process, so they are put back before
    // the checks below, where a failed ASSERT would leave the function and pass them on to later
    // tests.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(committed);
  }
  EXPECT_EQ(FileBytes(file), former);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A commit that cannot put the file in place fails, leaves the target as it
// was and takes the temporary file away.
TEST(MemoryBanktyp, ACommitThatCannotRenameFailsAndLeavesNothingBehind) {
  TemporaryFolder folder;
  const auto target = folder.Path() / "taken";
  // A file cannot be renamed over a directory, so the writer opens and writes normally and the
  // failure comes only at Commit.
  std::filesystem::create_directory(target);
  std::filesystem::create_directory(target / "inside");
  auto writerOpened = VersionFiletyp::CreateWriter(target, 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  ASSERT_TRUE(writer);
  EXPECT_FALSE(writer->WriteInteger(1, 1));
  EXPECT_TRUE(writer->Commit());
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(MemoryBanktyp, FilesThatCannotBeOpenedGiveNoVersionFile) {
  TemporaryFolder folder;
  EXPECT_FALSE(MemoryBanktyp::CreateReader(folder.Path() / "missing.k6z", MemoryBanktyp::kUnbuffered));
  EXPECT_FALSE(MemoryBanktyp::CreateReader(folder.Path() / "missing.k6z", MemoryBanktyp::kWholeFile));
  EXPECT_FALSE(MemoryBanktyp::CreateReader(folder.Path(), MemoryBanktyp::kWholeFile));
  EXPECT_FALSE(VersionFiletyp::CreateReader(folder.Path() / "missing.k6z", 0, "Design"));
  EXPECT_FALSE(VersionFiletyp::CreateWriter(folder.Path() / "no folder" / "new.k6z", 2, "Design"));
  WriteFile(folder.Path() / "empty.k6z", {});
  // The empty file exists and can be opened, but it has no header to read.
  EXPECT_FALSE(VersionFiletyp::CreateReader(folder.Path() / "empty.k6z", 0, "Design"));
}

// A store that cannot be made says why, in the system's words, naming the
// target; a version file over it passes that reason on.
TEST(MemoryBanktyp, AWriterThatCannotBeOpenedSaysWhy) {
  TemporaryFolder folder;
  const auto target = folder.Path() / "no folder" / "new.k6z";
  const std::string why = "Cannot write \"" + target.string() + "\": No such file or directory.";
  for (std::uint8_t mode : {std::uint8_t{0}, MemoryBanktyp::kUnbuffered, MemoryBanktyp::kWholeFile}) {
    SCOPED_TRACE(int{mode});
    const auto bank = MemoryBanktyp::CreateWriter(target, mode);
    ASSERT_FALSE(bank.Ok());
    EXPECT_EQ(bank.Reason().Text(), why);
    const auto writer = VersionFiletyp::CreateBankWriter(MemoryBanktyp::CreateWriter(target, mode), 2, "Design");
    ASSERT_FALSE(writer.Ok());
    EXPECT_EQ(writer.Reason().Text(), why);
  }
  // The failed attempts must not have created the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace
