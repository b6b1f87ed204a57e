#pragma once
// Saving two files that belong together (a design and the definition that
// names its values): each writer writes its whole file to a staging file
// beside its target, and only when both are complete do the staging files
// replace the targets. Should the second replacement fail, the first target
// gets its old file back, so a failed save leaves both old files.

#include <filesystem>
#include <system_error>

class TklFilePairCommit {
 public:
  TklFilePairCommit(std::filesystem::path first, std::filesystem::path second);
  // Removes the staging files that were not committed.
  ~TklFilePairCommit();
  TklFilePairCommit(const TklFilePairCommit&) = delete;
  TklFilePairCommit& operator=(const TklFilePairCommit&) = delete;

  // Both staging files could be made.
  bool Staged() const { return staged_; }
  const std::filesystem::path& FirstStage() const { return firstStage_; }
  const std::filesystem::path& SecondStage() const { return secondStage_; }
  // Puts both staging files in place: failed, with both targets as they
  // were, when either cannot be.
  bool Commit();
  // After a failed staging or Commit: the target that could not be written
  // and the system's reason (clear when it gave none).
  const std::filesystem::path& FailedTarget() const { return failedTarget_; }
  std::error_code Error() const { return error_; }

 private:
  std::filesystem::path first_;
  std::filesystem::path second_;
  std::filesystem::path firstStage_;
  std::filesystem::path secondStage_;
  bool staged_ = false;
  std::filesystem::path failedTarget_;
  std::error_code error_;
};
