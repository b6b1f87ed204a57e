/*
 * Tests how language files are written, read, listed and refused, with the program's one
 * translation manager and real files in the fixture's temporary folder. Most tests write a file,
 * let the manager load it or search the folder, and then look at the wording of a text, the list
 * of languages and the current language. Loading changes texts the whole program shares, so the
 * tests count on the fixture to start each of them from the English wording and an empty list.
 */
#include "TranslationFixture.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

TklTranslationManager& Manager() { return *TklTranslationManager::Instance(); }

// Splits at CR LF and drops the separators: "a\r\nb\r\n" gives a and b. A tail without CR LF is
// not returned but fails the expectation, since start then stops short of the end.
std::vector<std::string> SplitCrLf(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(content.substr(start, end - start));
  EXPECT_EQ(start, content.size()) << "the last line ends with CR LF";
  return lines;
}

}  // namespace

TEST_F(TranslationTest, TemplateWrittenAfterStartIsCompleteEnglish) {
  const auto file = folder_.Path() / "English.lgu";
  ASSERT_TRUE(Manager().SaveLanguageAs(file.string(), "English"));
  const std::string content = ReadFile(file);
  // The first LF must be the second half of the first CR LF, so no bare LF comes before it.
  EXPECT_EQ(content.find('\n'), content.find("\r\n") + 1);
  const std::vector<std::string> lines = SplitCrLf(content);
  // Ten lines stand before the texts: eight of the box of asterisks, an empty one and the language
  // name. Each text then takes one line.
  ASSERT_EQ(lines.size(), 10 + Manager().AllTextCount());
  EXPECT_EQ(lines[0], std::string(81, '*'));
  EXPECT_EQ(lines[7], std::string(81, '*'));
  EXPECT_EQ(lines[2], "*" + std::string(79, ' ') + "*");
  // The box is 81 characters wide, so its inner lines have an asterisk at both ends with 79
  // characters between them.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(lines[i].size(), 81u) << i;
    EXPECT_EQ(lines[i].front(), '*');
    EXPECT_EQ(lines[i].back(), '*');
  }
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "Language = 'English'");
  // Every text with its English default, in byte order of keys.
  std::vector<std::string> keys;
  for (std::size_t i = 10; i < lines.size(); ++i) {
    std::string key;
    std::string text;
    // An empty design text is written as such (and never read back).
    if (!TklTranslationManager::SplitTextLine(lines[i], key, text)) {
      // SplitTextLine turns such a line down but has still filled in the key, which the lookup
      // below needs.
      EXPECT_EQ(lines[i], key + " = ''");
      EXPECT_TRUE(text.empty());
    }
    const TklBaseText* found = Manager().FindTextSorted(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(text, found->GetNativeText()) << key;
    keys.push_back(key);
  }
  // Compares the keys as std::string does, byte by byte and without regard to locale.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (const char* line : {"YES_DLG_TXT = 'Yes'", "TRUE_LANG_STR = 'True'",
                           "TSampleOptionsForm.Caption = 'Startup Options'",
                           "TSampleOptionsForm.OKButton.Caption = 'OK'",
                           "TSampleOptionsForm.OKButton.Hint = 'Keep these options'",
                           "TSampleOptionsForm.TopPanel.Caption = 'Pick a language'",
                           "TUnitsFrame.MetricButton.Caption = 'Metric'"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

  // Read and written again: the same bytes.
  ASSERT_TRUE(Manager().LoadLanguage(file.string()));
  // The second file gets the same language name, as the name is part of the bytes compared.
  const auto again = folder_.Path() / "Again.lgu";
  ASSERT_TRUE(Manager().SaveLanguageAs(again.string(), "English"));
  EXPECT_EQ(ReadFile(again), content);
}

// A language file is read whole: one of 16 MiB loads, one byte more is
// refused unread with a reason, and the texts stay as they were.
TEST_F(TranslationTest, ALanguageFileLargerThan16MiBIsRefused) {
  const std::string head = LanguageFileText("Big", {"YES_DLG_TXT = 'Ja'"});
  const std::size_t limit = 16u * 1024 * 1024;
  // The padding consists of lines without a separator, which the reader skips. Each full line
  // takes 1002 bytes with its CR LF, and the loop stops when another would pass the limit. The
  // rest, at most 1001 bytes, is filled by a last line without an ending, so the file is exactly
  // 16777216 bytes long.
  std::string padding;
  while (head.size() + padding.size() + 1002 <= limit) padding += std::string(1000, 'x') + "\r\n";
  padding += std::string(limit - head.size() - padding.size(), 'x');
  const auto atLimit = folder_.Path() / "AtLimit.lgu";
  WriteFile(atLimit, head + padding);
  ASSERT_EQ(std::filesystem::file_size(atLimit), limit);
  const TklResult<> atLimitLoaded = Manager().LoadLanguage(atLimit.string());
  ASSERT_TRUE(atLimitLoaded);
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
  EXPECT_FALSE(atLimitLoaded.Reason().Failed());

  const auto beyond = folder_.Path() / "Beyond.lgu";
  // Far is as long as Big and Si as long as Ja, so the head keeps its size and the extra x alone
  // takes the file one byte over the limit.
  WriteFile(beyond, LanguageFileText("Far", {"YES_DLG_TXT = 'Si'"}) + padding + "x");
  ASSERT_EQ(std::filesystem::file_size(beyond), limit + 1);
  // Noted before the refused load, which must leave the same language current.
  TklLanguage* current = Manager().CurrentLanguage();
  const TklResult<> beyondLoaded = Manager().LoadLanguage(beyond.string());
  EXPECT_FALSE(beyondLoaded);
  const TklLoadError reason = beyondLoaded.Reason();
  EXPECT_EQ(reason.Failure, TklLoadFailure::TooLarge);
  EXPECT_EQ(reason.Text(),
            "\"" + beyond.string() + "\" is larger than 16777216 bytes, the most a file of its kind may be.");
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
  EXPECT_EQ(Manager().CurrentLanguage(), current);
}

// One body of a language file, and the wording that the text with the given key must have once it
// is loaded. Name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct ReadCase {
  const char* Name;
  std::vector<std::string> Body;
  const char* Key;
  const char* Expected;
};

class LanguageFileReading : public TranslationTest, public ::testing::WithParamInterface<ReadCase> {};

// Where a line must change nothing, the expected wording is the English one, so these cases rely
// on no earlier translation being left over.
TEST_P(LanguageFileReading, SetsWhatTheLinesSay) {
  const ReadCase& c = GetParam();
  const auto file = folder_.Path() / "Test.lgu";
  WriteFile(file, LanguageFileText("Test", c.Body));
  ASSERT_TRUE(Manager().LoadLanguage(file.string()));
  EXPECT_EQ(Wording(c.Key), c.Expected);
}

// A line is cut at its first " = '", and one closing quote is taken off the end if there is one;
// quotes in between are plain text. So 'a = 'b' gives a = 'b, and 'it's 'so'' gives it's 'so'. The
// key is compared as it stands: with two blanks before the equals sign one of them belongs to the
// key, and no text matches.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageFileReading,
    ::testing::Values(ReadCase{"QuotesStay", {"YES_DLG_TXT = 'it's 'so''"}, "YES_DLG_TXT", "it's 'so'"},
                      ReadCase{"MissingClosingQuoteKeepsRest", {"NO_DLG_TXT = 'Nein"}, "NO_DLG_TXT", "Nein"},
                      ReadCase{"EmptyTextChangesNothing", {"OK_DLG_TXT = ''"}, "OK_DLG_TXT", "OK"},
                      ReadCase{"NothingAfterSeparator", {"OK_DLG_TXT = '"}, "OK_DLG_TXT", "OK"},
                      ReadCase{"TwoBlanksMatchNoKey", {"CANCEL_DLG_TXT  = 'Abbrechen'"}, "CANCEL_DLG_TXT", "Cancel"},
                      ReadCase{"LaterDuplicateWins",
                               {"ABORT_DLG_TXT = 'Erst'", "ABORT_DLG_TXT = 'Dann'"},
                               "ABORT_DLG_TXT",
                               "Dann"},
                      ReadCase{"SeparatorInsideText", {"HELP_DLG_TXT = 'a = 'b'"}, "HELP_DLG_TXT", "a = 'b"},
                      ReadCase{"UnknownKeysAndOtherLinesSkipped",
                               {"NO_SUCH_KEY = 'x'", "no separator", "RETRY_DLG_TXT = 'Nochmal'"},
                               "RETRY_DLG_TXT",
                               "Nochmal"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Spoils one banner line at a time, in two ways, and expects the file to be turned down both when
// the folder is searched and when it is loaded directly. The rest of the file stays valid, so the
// banner alone decides.
TEST_F(TranslationTest, BannerOneCharacterOffIsNeitherListedNorLoaded) {
  const auto& banner = TklTranslationManager::BannerLines();
  for (std::size_t line = 0; line < banner.size(); ++line) {
    for (bool trailingBlank : {false, true}) {
      std::string content = LanguageFileText("Bad", {"YES_DLG_TXT = 'Ja'"});
      std::istringstream in(content);
      std::string changed;
      std::string text;
      for (std::size_t i = 0; std::getline(in, text); ++i) {
        text.pop_back();  // the CR
        if (i == line) {
          // Either a blank is added at the end, or one character is exchanged: the middle one of
          // the line, an asterisk becoming a plus and anything else an asterisk. An empty line has
          // no middle and gets an x instead.
          if (trailingBlank) text += ' ';
          else if (text.empty()) text = "x";
          else text[text.size() / 2] = text[text.size() / 2] == '*' ? '+' : '*';
        }
        changed += text + "\r\n";
      }
      const auto file = folder_.Path() / "Bad.lgu";
      WriteFile(file, changed);
      // The same file name is used again each round, so the folder holds this one file and the
      // count must be 0.
      Manager().FindLanguageFilesIn(folder_.Path().string());
      EXPECT_EQ(Manager().LanguageCount(), 0) << line << trailingBlank;
      EXPECT_FALSE(Manager().LoadLanguage(file.string())) << line << trailingBlank;
      EXPECT_EQ(Wording("YES_DLG_TXT"), "Yes");
    }
  }
}

// The search lists one of three files: a name of blanks is empty once trimmed, and other.txt has
// the wrong extension. Loading then finds the listed language by its file and puts the untrimmed
// name into that same object, so the pointer taken before the load stays good.
TEST_F(TranslationTest, ListedNameIsTrimmedLoadedNameIsNot) {
  const auto file = folder_.Path() / "de.lgu";
  WriteFile(file, LanguageFileText("  Deutsch  ", {"YES_DLG_TXT = 'Ja'"}));
  WriteFile(folder_.Path() / "blank.lgu", LanguageFileText("   ", {}));
  WriteFile(folder_.Path() / "other.txt", LanguageFileText("Other", {}));
  Manager().FindLanguageFilesIn(folder_.Path().string());
  ASSERT_EQ(Manager().LanguageCount(), 1);
  TklLanguage* language = Manager().LanguageAt(0);
  EXPECT_EQ(language->Name(), "Deutsch");
  EXPECT_EQ(language->FileName(), file.string());
  ASSERT_TRUE(Manager().LoadLanguage(file.string()));
  EXPECT_EQ(language->Name(), "  Deutsch  ");
  EXPECT_EQ(Manager().CurrentLanguage(), language);
  // The setting takes the name as the file has it, blanks included.
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "  Deutsch  ");
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
}

TEST_F(TranslationTest, AProbedFileThatIsNoLanguageSaysWhy) {
  WriteFile(folder_.Path() / "blank.lgu", LanguageFileText("   ", {}));
  WriteFile(folder_.Path() / "plain.lgu", "Language = 'Plain'\r\n");
  std::filesystem::create_directory(folder_.Path() / "folder.lgu");
  const auto large = folder_.Path() / "large.lgu";
  WriteFile(large, LanguageFileText("Large", {}));
  // Making the file longer leaves its valid start in place, so its size alone is the reason for
  // refusing it.
  std::filesystem::resize_file(large, TklTranslationManager::kMaxLanguageFileSize + 1);
  struct Case {
    const char* File;
    TklLoadFailure Failure;
    std::string Detail;
  };
  // A file that opens but has no banner or no usable name counts as a wrong identifier, with the
  // detail saying what was expected. A folder and a missing file both count as not to be opened.
  // For a file too large the detail is the limit in bytes.
  for (const Case& c : {Case{"blank.lgu", TklLoadFailure::WrongIdentifier, "language"},
                        Case{"plain.lgu", TklLoadFailure::WrongIdentifier, "language"},
                        Case{"folder.lgu", TklLoadFailure::CannotOpen, ""},
                        Case{"missing.lgu", TklLoadFailure::CannotOpen, ""},
                        Case{"large.lgu", TklLoadFailure::TooLarge, "16777216"}}) {
    const std::string file = (folder_.Path() / c.File).string();
    const auto probed = TklTranslationManager::ProbeLanguageFile(file);
    ASSERT_FALSE(probed) << c.File;
    EXPECT_EQ(probed.Reason().Failure, c.Failure) << c.File;
    EXPECT_EQ(probed.Reason().Subject, file) << c.File;
    EXPECT_EQ(probed.Reason().Detail, c.Detail) << c.File;
  }
  // The other outcome: the result holds a language with its name trimmed, as in the list.
  const auto file = folder_.Path() / "fr.lgu";
  WriteFile(file, LanguageFileText(" Francais ", {}));
  auto probed = TklTranslationManager::ProbeLanguageFile(file.string());
  ASSERT_TRUE(probed) << probed.Reason().Text();
  EXPECT_EQ(probed.Value()->Name(), "Francais");
  EXPECT_EQ(probed.Value()->FileName(), file.string());
}

// Capitals come before small letters in byte order, B being 66 and a 97, so B.lgu leads. The test
// needs a file system that keeps b.lgu and B.lgu apart.
TEST_F(TranslationTest, FilesAreListedInByteOrderOfNames) {
  for (const char* name : {"b.lgu", "B.lgu", "a.lgu"}) WriteFile(folder_.Path() / name, LanguageFileText(name, {}));
  Manager().FindLanguageFilesIn(folder_.Path().string());
  ASSERT_EQ(Manager().LanguageCount(), 3);
  EXPECT_EQ(Manager().LanguageAt(0)->Name(), "B.lgu");
  EXPECT_EQ(Manager().LanguageAt(1)->Name(), "a.lgu");
  EXPECT_EQ(Manager().LanguageAt(2)->Name(), "b.lgu");
  // Searching a folder that does not exist still replaces the list, leaving it empty.
  Manager().FindLanguageFilesIn((folder_.Path() / "missing").string());
  EXPECT_EQ(Manager().LanguageCount(), 0);
}

TEST_F(TranslationTest, FailedSaveKeepsTheOldFile) {
  // The temporary file beside it cannot be made: its name, the file's with
  // ".saving-" and eight letters added, would be longer than a name can be.
  const auto file = folder_.Path() / (std::string(245, 'K') + ".lgu");
  // The name has 249 characters; the 16 to be added make 265, while common file systems stop at
  // 255.
  const std::string old = LanguageFileText("Keep", {"YES_DLG_TXT = 'Ja'"});
  WriteFile(file, old);
  Manager().FindLanguageFilesIn(folder_.Path().string());
  ASSERT_EQ(Manager().LanguageCount(), 1);
  EXPECT_FALSE(Manager().SaveLanguageAs(file.string(), "Renamed"));
  EXPECT_EQ(ReadFile(file), old);
  // The new name must not reach the listed language when its file could not be written.
  EXPECT_EQ(Manager().LanguageAt(0)->Name(), "Keep");
  // Nor can a folder be replaced by a file.
  const auto folderTarget = folder_.Path() / "Folder.lgu";
  std::filesystem::create_directory(folderTarget);
  EXPECT_FALSE(Manager().SaveLanguageAs(folderTarget.string(), "Folder"));
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
  EXPECT_EQ(Manager().LanguageCount(), 1);
  // A save that fails does not make its language the current one either.
  EXPECT_EQ(Manager().CurrentLanguage(), nullptr);
  // Nothing but the kept file and the folder stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2);
}

// Each CR and each LF turns into one blank, so CR LF gives two and the text keeps its length. This
// has to hold because a text takes a single line in the file.
TEST_F(TranslationTest, LineBreaksBecomeBlanks) {
  TklBaseText* yes = Manager().FindTextSorted("YES_DLG_TXT");
  yes->SetTranslatedText("one\r\ntwo\nthree");
  EXPECT_EQ(yes->GetText(), "one  two three");
  EXPECT_EQ(TklTranslationManager::FormatTextLine("K", "a\nb"), "K = 'a b'");
  const auto file = folder_.Path() / "Breaks.lgu";
  ASSERT_TRUE(Manager().SaveLanguageAs(file.string(), "Breaks"));
  // Takes the translation away again, so the wording checked below can only come from the file.
  yes->SetTranslatedText("");
  ASSERT_TRUE(Manager().LoadLanguage(file.string()));
  EXPECT_EQ(yes->GetText(), "one  two three");
}

TEST_F(TranslationTest, FailedLoadKeepsLanguageAndTexts) {
  WriteFile(folder_.Path() / "a.lgu", LanguageFileText("Alpha", {"YES_DLG_TXT = 'Ja'"}));
  WriteFile(folder_.Path() / "b.lgu", LanguageFileText("Beta", {"YES_DLG_TXT = 'Oui'", "NO_DLG_TXT = 'Non'"}));
  Manager().FindLanguageFilesIn(folder_.Path().string());
  ASSERT_EQ(Manager().LanguageCount(), 2);
  // Alpha is loaded first so that there is a language, a setting and a translated text for the
  // failed load to leave alone.
  ASSERT_TRUE(Manager().ApplyLanguage(Manager().LanguageAt(0)));
  // The second file is gone and a folder stands in its place: reading fails.
  std::filesystem::remove(folder_.Path() / "b.lgu");
  std::filesystem::create_directory(folder_.Path() / "b.lgu");
  const TklResult<> refused = Manager().ApplyLanguage(Manager().LanguageAt(1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Reason().Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(refused.Reason().Subject, Manager().LanguageAt(1)->FileName());
  EXPECT_EQ(Manager().CurrentLanguageName(), "Alpha");
  EXPECT_EQ(TklTranslationManager::LanguageNameSetting()->Value(), "Alpha");
  // The entry stays in the list under its old name, although its file can no longer be read.
  EXPECT_EQ(Manager().LanguageAt(1)->Name(), "Beta");
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
  // The Non of Beta was never applied, and Alpha has no line for this key, so the English wording
  // stands.
  EXPECT_EQ(Wording("NO_DLG_TXT"), "No");
  EXPECT_FALSE(Manager().LoadLanguage((folder_.Path() / "none.lgu").string()));
  EXPECT_EQ(Manager().CurrentLanguageName(), "Alpha");
}

// Loading sets the texts a file names and does not first put the others back to English, so
// wordings of two languages can stand side by side.
TEST_F(TranslationTest, LanguageMissingItsKeyKeepsEarlierTranslation) {
  WriteFile(folder_.Path() / "a.lgu", LanguageFileText("Alpha", {"YES_DLG_TXT = 'Ja'"}));
  WriteFile(folder_.Path() / "b.lgu", LanguageFileText("Beta", {"NO_DLG_TXT = 'Non'"}));
  ASSERT_TRUE(Manager().LoadLanguage((folder_.Path() / "a.lgu").string()));
  ASSERT_TRUE(Manager().LoadLanguage((folder_.Path() / "b.lgu").string()));
  EXPECT_EQ(Wording("YES_DLG_TXT"), "Ja");
  EXPECT_EQ(Wording("NO_DLG_TXT"), "Non");
  // Neither file was searched for: loading a file that is not listed adds it to the list, and the
  // one loaded last is current.
  EXPECT_EQ(Manager().LanguageCount(), 2);
  EXPECT_EQ(Manager().CurrentLanguageIndex(), 1);
}
