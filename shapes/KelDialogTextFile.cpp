// The definition's text file: pairing with its design file, the reader and
// the writer, and the save of both files.

#include "drawing/KelView.h"
#include "engine/KestDuct.h"
#include "engine/KestStatus.h"
#include "foundation/KelFile.h"
#include "foundation/KelFilePairCommit.h"
#include "foundation/KelString.h"
#include "foundation/KelTextFile.h"
#include "shapes/KelDialogLobsterFields.h"
#include "shapes/KelDialogType.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The kind names of groups; entries 0, 1 and 5 are empty and never match.
const char* const kDialogGroupKindNames[6] = {"", "", "ELEMENT", "RELATIVE", "SPECIAL", ""};

int DialogGroupKindOfName(const std::string& name) {
  for (int k = 0; k < 6; ++k) {
    if (*kDialogGroupKindNames[k] != '\0' && name == kDialogGroupKindNames[k]) return k;
  }
  return -1;
}

// The engine's status shows what the definition is doing, and the one
// before comes back afterwards.
class DialogStatusScope {
 public:
  explicit DialogStatusScope(TklStatusMessage message) : previous_(LastStatus()) { ReportStatus(message, 0, {}); }
  ~DialogStatusScope() { ReportStatus(previous_, 0, {}); }
  DialogStatusScope(const DialogStatusScope&) = delete;
  DialogStatusScope& operator=(const DialogStatusScope&) = delete;

 private:
  TklStatusMessage previous_;
};

}  // namespace

bool DialogType::PairDesignPath(const std::string& definition, std::string& design) {
  const std::string extension = TklFile::ExtractExtension(definition);
  if (definition.empty() || extension.empty()) return true;
  design = TklFile::ChangeExtension(definition, LowerCase(extension) == ".par" ? ".grp" : ".k6p");
  return false;
}

TklResult<> DialogType::LoadDesign() {
  if (designPath_.empty()) return {};
  auto design = std::make_unique<Ductsetyp>();
  TklView view;
  if (auto loaded = design->LoadFromFile(view, designPath_); !loaded) return loaded;
  FreeAllGroups();
  ownedDesign_ = std::move(design);
  design_ = ownedDesign_.get();
  RefreshValues();
  return {};
}

TklLoadError DialogType::Stop(std::int32_t status, TklLoadError reason) {
  status_ = status;
  readError_ = std::move(reason);
  return readError_;
}

TklResult<> DialogType::LoadFromFile(const std::string& path) {
  status_ = 0;
  readError_ = {};
  SetDefinitionPath(path);
  std::string designPath;
  if (PairDesignPath(path, designPath)) return Stop(kCannotOpen, TklLoadError::Of(TklLoadFailure::CannotOpen, path));
  designPath_ = designPath;
  if (!ProbeTextFileByName(designPath_))
    return Stop(kCannotOpen, TklLoadError::Of(TklLoadFailure::CannotOpen, designPath_));
  if (TklResult<> loaded = LoadDesign(); !loaded) return Stop(kCannotOpen, loaded.Reason());
  // Only the fields the file names are offered.
  CreateDefaultGroups();
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, path, err);
  if (OpenTextFileForReading(file, err)) return Stop(kCannotOpen, TklLoadError::Of(TklLoadFailure::CannotOpen, path));
  {
    DialogStatusScope loading(StandardStatusMessages().Loading);
    ReadTextBody(file);
  }
  int closeErr = 0;
  if (CloseTextFile(file, closeErr) && status_ == 0)
    Stop(kLineMissing, TklLoadError::Of(TklLoadFailure::Truncated, path));
  if (status_ != 0) return readError_;
  ApplyGivenValues();
  RefreshValues();
  return {};
}

// ---- reader ----

bool DialogType::ReadLine(TklTextFile& file, std::string& line) {
  if (pushedBack_) {
    pushedBack_ = false;
    line = buffered_;
    return true;
  }
  int err = 0;
  if (ReadTextFileDataLine(file, line, err)) return false;
  buffered_ = line;
  bufferedOffset_ = TextFileLineStart(file);
  bufferedLine_ = TextFileLineNumber(file);
  return true;
}

void DialogType::DamagedLine(const std::string& expected) {
  TklLoadError reason = TklLoadError::Of(TklLoadFailure::DamagedRecord, definitionPath_, expected);
  reason.Offset = bufferedOffset_;
  reason.Line = bufferedLine_;
  Stop(kKeywordMissing, std::move(reason));
}

void DialogType::ReadTextBody(TklTextFile& file) {
  pushedBack_ = false;
  buffered_.clear();
  readIndex_.clear();
  for (const auto& group : groups_) {
    readIndex_.emplace(std::make_tuple(static_cast<int>(group->GetKind()), group->ElementIndex(1),
                                       group->GetKind() == TklDialogGroupKind::Relative ? group->ElementIndex(2) : 0),
                       group.get());
  }
  std::string line;
  if (!ReadLine(file, line)) {
    TklLoadError reason = TklLoadError::Of(TklLoadFailure::Truncated, definitionPath_);
    std::error_code ignored;
    reason.Offset = std::filesystem::file_size(definitionPath_, ignored);
    if (ignored) reason.Offset = 0;
    Stop(kLineMissing, std::move(reason));
    return;
  }
  const std::size_t at = line.find("Title:");
  if (at == std::string::npos) {
    DamagedLine("\"Title:\"");
    return;
  }
  title_ = TrimSpaces(line.substr(at + 6));
  while (status_ == 0 && ReadGroupHeader(file)) {
  }
  readIndex_.clear();
}

bool DialogType::ParseElementIndex(const std::string& word, int& index) const {
  // Decimal digits only: the integer reader would also take "$1F".
  const bool digits = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return std::isdigit(c);
  });
  std::int32_t value = 0;
  if (!digits || ParseIntegerText(word, value)) return false;
  index = value;
  return design_ && value >= 1 && value <= design_->PartCount();
}

bool DialogType::ReadGroupHeader(TklTextFile& file) {
  std::string line;
  if (!ReadLine(file, line)) return false;
  int err = 0;
  std::string word;
  if (ExtractWordAfterKeyword(line, "Group:", word, err, kKeywordMissing)) {
    DamagedLine("\"Group:\"");
    return false;
  }
  const int kind = DialogGroupKindOfName(word);
  // An unknown kind ends the reading quietly.
  if (kind < 0) return false;
  // The next element word of the header; false, with the line named as
  // damaged, when it is missing or no part index.
  auto element = [&](int& index) {
    if (ExtractWordAfterKeyword(line, "Element:", word, err, kKeywordMissing)) {
      DamagedLine("\"Element:\"");
      return false;
    }
    if (!ParseElementIndex(word, index)) {
      DamagedLine("an element index in 1 .. " + std::to_string(design_ ? design_->PartCount() : 0));
      return false;
    }
    return true;
  };
  int first = 0;
  int second = 0;
  if (!element(first)) return false;
  const bool special = kind == static_cast<int>(TklDialogGroupKind::Special);
  if (kind == static_cast<int>(TklDialogGroupKind::Relative) && !element(second)) return false;
  // A special group names the legs of a lobster-back bend; the file makes
  // it. Readers that know no special groups stop quietly at its header, so
  // writers put special groups last; a special header without a second leg
  // in the design ends the reading quietly too.
  if (special && (ExtractWordAfterKeyword(line, "Element:", word, err, kKeywordMissing) ||
                  !ParseElementIndex(word, second)))
    return false;
  auto found = readIndex_.find(std::make_tuple(kind, first, second));
  if (special && found == readIndex_.end() && first != second) {
    auto group = std::make_unique<DialogLobsterGroup>(this, design_->GetPart(first), design_->GetPart(second));
    group->SetCaption(" Lobster:" + std::to_string(first) + "-" + std::to_string(second));
    DialogGroup* made = group.get();
    AddGroup(std::move(group));
    found = readIndex_.emplace(std::make_tuple(kind, first, second), made).first;
  }
  // A group the design does not have ends the reading quietly.
  if (found == readIndex_.end()) return false;
  while (ReadFieldLine(file, *found->second)) {
  }
  return status_ == 0;
}

bool DialogType::ReadFieldLine(TklTextFile& file, DialogGroup& group) {
  if (status_ != 0) return false;
  std::string line;
  // The end of the file inside a group is normal.
  if (!ReadLine(file, line)) return false;
  const std::size_t at = line.find("Field:");
  if (at == std::string::npos) {
    // The next header: read again.
    pushedBack_ = true;
    return false;
  }
  std::string name;
  std::string value;
  const bool hasValue = !SplitAtFirst(line.substr(at + 6), ":", name, value);
  if (!hasValue) name = line.substr(at + 6);
  DialogField* field = group.AddFieldByName(TrimSpaces(name));
  if (!field) return false;
  field->ReadValue();
  if (hasValue) {
    TqmDialogValueRec parsed = field->Value();
    if (!parsed.ParseText(TrimSpaces(value))) {
      field->SetValue(parsed);
      field->SetGiven(true);
    }
  }
  return true;
}

// ---- writer ----

std::vector<std::string> DialogType::TextLines() const {
  std::vector<std::string> lines{"Title:" + title_};
  // Special groups last: a reader that knows none stops at the first.
  for (const bool special : {false, true}) {
    for (const auto& group : groups_) {
      if (group->FieldCount() == 0 || (group->GetKind() == TklDialogGroupKind::Special) != special) continue;
      lines.emplace_back();
      std::string header = std::string("Group:") + kDialogGroupKindNames[static_cast<int>(group->GetKind())] +
                           " Element:" + std::to_string(group->ElementIndex(1));
      if (group->GetKind() != TklDialogGroupKind::Element)
        header += " Element:" + std::to_string(group->ElementIndex(2));
      lines.push_back(header);
      for (int i = 1; i <= group->FieldCount(); ++i)
        lines.push_back("Field:" + TrimSpaces(group->GetField(i)->GetName()));
    }
  }
  return lines;
}

TklResult<> DialogType::WriteTextFile(const std::string& path) {
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, path, err);
  OpenTextFileForWriting(file, err);
  for (const std::string& line : TextLines()) WriteTextFileLine(file, line, err);
  if (CloseTextFile(file, err)) return TklLoadError::CannotWriteFile(path, TextFileSystemError(file));
  return {};
}

TklResult<> DialogType::SaveToFiles(const std::string& path) {
  // What is saved is whole: a failed load's stop no longer holds.
  status_ = 0;
  readError_ = {};
  const std::string designPath = TklFile::ChangeExtension(path, ".k6p");
  // An old ".par" definition pairs with ".grp" when read: saved beside the
  // new ".k6p" it must be a ".p6z".
  const std::string definitionPath =
      LowerCase(TklFile::ExtractExtension(path)) == ".par" ? TklFile::ChangeExtension(path, ".p6z") : path;
  if (!design_) return TklLoadError::CannotWriteFile(designPath, {});
  TklFilePairCommit commit(designPath, definitionPath);
  {
    DialogStatusScope saving(StandardStatusMessages().Saving);
    TklView view;
    // The reasons name the user's files, not the staging files beside them.
    if (!commit.Staged())
      return TklLoadError::CannotWriteFile(commit.FailedTarget().string(), commit.Error());
    if (auto saved = design_->SaveToFile(view, commit.FirstStage()); !saved) {
      TklLoadError reason = saved.Reason();
      reason.Subject = designPath;
      return reason;
    }
    if (auto written = WriteTextFile(commit.SecondStage().string()); !written)
      return TklLoadError::CannotWriteFile(definitionPath, {});
  }
  if (commit.Commit()) return TklLoadError::CannotWriteFile(commit.FailedTarget().string(), commit.Error());
  designPath_ = designPath;
  SetDefinitionPath(definitionPath);
  return {};
}
