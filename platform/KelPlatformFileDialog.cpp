#include "platform/KelPlatformFileDialog.h"

#include "foundation/KelException.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformDrivenDialog.h"
#include "platform/KelPlatformFileFilter.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeView>
#include <exception>
#include <filesystem>

namespace {

TklStringGlobalVariable*& LastFolderSetting() {
  static TklStringGlobalVariable* setting = nullptr;
  return setting;
}

// The folder a file name names, made absolute; empty without a folder part
// or when it is no folder (any more).
QString ExistingFolderOf(const std::string& file) {
  if (file.empty()) return QString();
  const QFileInfo info(ToQt(file));
  if (!info.isAbsolute()) return QString();
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() ? folder.absoluteFilePath() : QString();
}

// The name in the dialog's name field. Qt leaves the field alone while it
// has the keyboard (a shown dialog's, under a window manager): the name is
// then typed into it, as a person types it.
void PutName(QFileDialog& dialog, const QString& name) {
  dialog.selectFile(name);
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field && dialog.isVisible() && field->hasFocus()) field->setText(name);
}

// Qt joins an absolute name in a folder that does not exist onto the folder
// the dialog shows: show the nearest folder that exists and give the rest
// relative to it, so that the name chosen is the name typed.
void SelectName(QFileDialog& dialog, const QString& name) {
  const QFileInfo info(name);
  if (!info.isAbsolute() || info.absoluteDir().exists()) {
    PutName(dialog, name);
    return;
  }
  QString existing = info.absolutePath();
  while (!QFileInfo(existing).isDir()) {
    const QString parent = QFileInfo(existing).path();
    if (parent == existing) break;
    existing = parent;
  }
  dialog.setDirectory(existing);
  PutName(dialog, QDir(existing).relativeFilePath(info.absoluteFilePath()));
}

// The one extension a filter names first ("*.k6z" names "k6z"); empty for a
// filter of every file ("*", "*.*") or of wildcard extensions.
QString FilterExtension(const TklFileFilterRec& filter) {
  for (const std::string& pattern : filter.Patterns) {
    if (pattern.rfind("*.", 0) != 0) continue;
    const std::string extension = pattern.substr(2);
    if (!extension.empty() && extension.find_first_of("*?[") == std::string::npos) return ToQt(extension);
  }
  return QString();
}

QString ExistingFolder(const std::string& folder) {
  if (folder.empty()) return QString();
  const QFileInfo info(ToQt(folder));
  return info.isAbsolute() && info.isDir() ? info.absoluteFilePath() : QString();
}

}  // namespace

void TklPlatformFileDialog::StartModule() {
  LastFolderSetting() = TklStringGlobalVariable::Create(std::string(), "Last File Folder");
}

void TklPlatformFileDialog::StopModule() { LastFolderSetting() = nullptr; }

std::string TklPlatformFileDialog::LastFolder() {
  return LastFolderSetting() ? LastFolderSetting()->Value() : std::string();
}

std::string TklPlatformFileDialog::StartFolder() const {
  for (const QString& folder : {ExistingFolderOf(designFile_), ExistingFolderOf(fileName_),
                                ExistingFolder(initialDir_), ExistingFolder(LastFolder())})
    if (!folder.isEmpty() && !(save_ && TklFileGlobals::IsInLibraryFolder(ToStd(folder)))) return ToStd(folder);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return ToStd(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

TklPlatformFileDialog::TklPlatformFileDialog(TklPlatformComponent* owner, bool save)
    : TklPlatformComponent(owner), save_(save) {}

TklPlatformFileDialog::~TklPlatformFileDialog() = default;

void TklPlatformFileDialog::SetDefaultExt(std::string extension) {
  while (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  defaultExt_ = std::move(extension);
}

void TklPlatformFileDialog::SetInitialDir(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') && folder[folder.size() - 2] != ':')
    folder.pop_back();
  initialDir_ = std::move(folder);
}

namespace {

// The list of files shows each file's size, type and date whole, the name
// taking the room that is left, in a dialog wide enough that the name has
// room: Qt's own widths cut the size and the type.
void ShowColumnsWhole(QFileDialog& dialog) {
  constexpr QSize kLeast(820, 480);
  dialog.resize(dialog.size().expandedTo(kLeast));
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace

void TklPlatformFileDialog::Prepare(QFileDialog& dialog) const {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Whoever saves asks about overwriting, in the program's own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save_ ? QFileDialog::AnyFile : multiSelect_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!Title().empty()) dialog.setWindowTitle(ToQt(Title()));
  QStringList names;
  for (const TklFileFilterRec& filter : TklPlatformFileFilter::Parse(filter_))
    names << ToQt(TklPlatformFileFilter::NameFilter(filter));
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    if (filterIndex_ >= 1 && filterIndex_ <= names.size()) dialog.selectNameFilter(names[filterIndex_ - 1]);
  }
  ShowColumnsWhole(dialog);
  const QString start = ToQt(StartFolder());
  dialog.setDirectory(start);
  // A bare name is offered in the start folder, not the working folder; so
  // is a template's, which a save never writes over unasked.
  std::string offered = fileName_;
  if (save_ && TklFileGlobals::IsInLibraryFolder(offered)) offered = std::filesystem::path(offered).filename().string();
  if (!offered.empty())
    SelectName(dialog, QFileInfo(ToQt(offered)).isAbsolute() ? ToQt(offered) : QDir(start).filePath(ToQt(offered)));
}

void TklPlatformFileDialog::TakeBack(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  const int index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
  if (index >= 0) filterIndex_ = index + 1;
  // A name saved without extension takes the chosen filter's, else the
  // default one: the file shows under the filter it was saved with.
  QString extension;
  if (save_) {
    const std::vector<TklFileFilterRec> filters = TklPlatformFileFilter::Parse(filter_);
    if (index >= 0 && index < static_cast<int>(filters.size()))
      extension = FilterExtension(filters[static_cast<std::size_t>(index)]);
    if (extension.isEmpty()) extension = ToQt(defaultExt_);
  }
  files_.clear();
  for (const QString& file : chosen)
    files_.push_back(ToStd(!extension.isEmpty() && QFileInfo(file).suffix().isEmpty() ? file + "." + extension : file));
  if (!files_.empty()) fileName_ = files_.front();
  const QString folder = ExistingFolderOf(fileName_);
  // A template taken from the program's Library leaves the folder the user
  // works in as it was.
  if (LastFolderSetting() && !folder.isEmpty() && !TklFileGlobals::IsInLibraryFolder(ToStd(folder)))
    LastFolderSetting()->SetValue(ToStd(folder));
  const QString suffix = QFileInfo(ToQt(fileName_)).suffix();
  extensionDiffers_ = !defaultExt_.empty() && suffix.compare(ToQt(defaultExt_), Qt::CaseInsensitive) != 0;
}

bool TklPlatformFileDialog::Execute() {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog);
  std::function<void()> driven;
  if (auto hook = TklPlatformModalDriver::TakeFileDialogHook()) driven = [this, hook] { hook(*this); };
  dialog_ = &dialog;
  struct Forget {
    QFileDialog*& Dialog;
    ~Forget() { Dialog = nullptr; }
  } forget{dialog_};
  const int result = ExecDrivenDialog(dialog, driven);
  if (result != QDialog::Accepted) return false;
  TakeBack(dialog);
  return true;
}

void TklPlatformFileDialog::EnterFileName(const std::string& name) {
  if (dialog_) SelectName(*dialog_, ToQt(name));
}

void TklPlatformFileDialog::ChooseFilter(int index) {
  if (!dialog_) return;
  const QStringList names = dialog_->nameFilters();
  if (index >= 1 && index <= names.size()) dialog_->selectNameFilter(names[index - 1]);
}

void TklPlatformFileDialog::PressOk() {
  if (!dialog_) return;
  // The dialog would stop at a message box of its own here.
  if (!save_)
    for (const QString& file : dialog_->selectedFiles())
      if (!QFileInfo::exists(file)) throw EklException("File not found: " + ToStd(file));
  QMetaObject::invokeMethod(dialog_, "accept", Qt::DirectConnection);
}

void TklPlatformFileDialog::PressCancel() {
  if (dialog_) dialog_->reject();
}
