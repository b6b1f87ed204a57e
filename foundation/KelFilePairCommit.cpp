#include "foundation/KelFilePairCommit.h"

#include "foundation/KelFile.h"

#include <system_error>
#include <unistd.h>

namespace {

// A fresh name beside the target, made exclusively and left empty for a
// writer to replace; the system's reason in error when it cannot be made.
bool StageBeside(const std::filesystem::path& target, const char* tag, std::filesystem::path& stage,
                 std::error_code& error) {
  const int descriptor = TklFile::CreateTemporaryBeside(target, tag, stage, error);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

}  // namespace

TklFilePairCommit::TklFilePairCommit(std::filesystem::path first, std::filesystem::path second)
    : first_(std::move(first)), second_(std::move(second)) {
  staged_ = StageBeside(first_, "stage", firstStage_, error_);
  if (!staged_) {
    failedTarget_ = first_;
    return;
  }
  staged_ = StageBeside(second_, "stage", secondStage_, error_);
  if (!staged_) failedTarget_ = second_;
}

TklFilePairCommit::~TklFilePairCommit() {
  std::error_code ignored;
  if (!firstStage_.empty()) std::filesystem::remove(firstStage_, ignored);
  if (!secondStage_.empty()) std::filesystem::remove(secondStage_, ignored);
}

bool TklFilePairCommit::Commit() {
  if (!staged_) return true;
  std::error_code error;
  // The first target's old file stays reachable under a second name until
  // the second target is in place.
  std::filesystem::path keep;
  // A folder under a target's name can take no file; said as such, not as
  // whichever step met it first.
  for (const std::filesystem::path* target : {&first_, &second_}) {
    if (std::filesystem::is_directory(*target, error)) {
      failedTarget_ = *target;
      error_ = std::make_error_code(std::errc::is_a_directory);
      return true;
    }
  }
  const bool hadFirst = std::filesystem::exists(first_, error);
  failedTarget_ = first_;
  if (hadFirst) {
    if (!StageBeside(first_, "keep", keep, error_)) return true;
    std::filesystem::remove(keep, error);
    std::filesystem::create_hard_link(first_, keep, error);
    if (error) {
      error.clear();
      std::filesystem::copy_file(first_, keep, std::filesystem::copy_options::overwrite_existing, error_);
      if (error_) {
        std::filesystem::remove(keep, error);
        return true;
      }
    }
  }
  error_ = TklFile::ReplaceWithTemporary(firstStage_, first_);
  if (error_) {
    if (hadFirst) std::filesystem::remove(keep, error);
    return true;
  }
  firstStage_.clear();
  failedTarget_ = second_;
  error_ = TklFile::ReplaceWithTemporary(secondStage_, second_);
  if (error_) {
    secondStage_.clear();
    if (hadFirst) {
      std::filesystem::rename(keep, first_, error);
    } else {
      std::filesystem::remove(first_, error);
    }
    return true;
  }
  secondStage_.clear();
  failedTarget_.clear();
  if (hadFirst) std::filesystem::remove(keep, error);
  return false;
}
