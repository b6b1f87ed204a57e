// The English texts of every window, menu and message the program
// registers are free of plain typos: no doubled blank, no word written
// twice in a row, none of the misspellings found before, and one spelling
// of "center" throughout. The texts' keys are not looked at: language
// files match by them.

#include "common/ModuleEnvironment.h"
#include "foundation/KelText.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The words of a text between its blanks, lower case, each without the
// marks at its ends ("(*.pdf)|*.pdf" stays one word).
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream blanks(Lower(text));
  for (std::string word; blanks >> word;) {
    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if(word.begin(), word.end(), letter);
    const auto last = std::find_if(word.rbegin(), word.rend(), letter).base();
    if (first < last) words.emplace_back(first, last);
  }
  return words;
}

// What is plainly wrong in one text, or nothing.
std::string TypoIn(const std::string& text) {
  if (text.find("  ") != std::string::npos) return "a doubled blank";
  static const std::vector<std::string> misspelt{"desiign", "libary",   "centre",  "centres", "recieve",  "seperate",
                                                 "occured", "paramter", "lenght",  "widht",   "heigth",   "diamter",
                                                 "taht",    "teh",      "wich",    "untill",  "succesful"};
  const std::vector<std::string> words = WordsOf(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (std::find(misspelt.begin(), misspelt.end(), words[i]) != misspelt.end()) return "\"" + words[i] + "\"";
    if (i > 0 && words[i] == words[i - 1] && words[i].size() > 1) return "\"" + words[i] + "\" twice";
  }
  return "";
}

}  // namespace

TEST(EnglishTexts, TheTypoCheckFindsWhatItLooksFor) {
  for (const char* bad : {"Default  Diameter", "New Parametric Library Desiign", "The libary includes Bends",
                          "Snap Centre Line", "Cut the the tube", "have been, been"})
    EXPECT_NE(TypoIn(bad), "") << bad;
  // A lone letter twice is a label, not a slip ("Point A a").
  for (const char* good :
       {"Default Diameter", "Snap Center Line", "Import DXF (Center Lines)", "Point A a", "PDF File (*.pdf)|*.pdf"})
    EXPECT_EQ(TypoIn(good), "") << good;
}

TEST(EnglishTexts, NoTextOfTheProgramHasAPlainTypo) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->GatherAllTexts();
  std::ostringstream found;
  for (std::size_t i = 0; i < manager->AllTextCount(); ++i) {
    const TklBaseText* text = manager->AllTextAt(i);
    const std::string typo = TypoIn(text->GetNativeText());
    if (!typo.empty()) found << text->GetKey() << ": " << typo << " in \"" << text->GetNativeText() << "\"\n";
  }
  EXPECT_EQ(found.str(), "");
  EXPECT_GT(manager->AllTextCount(), 1000u) << "every registered window's texts are gathered";
}
