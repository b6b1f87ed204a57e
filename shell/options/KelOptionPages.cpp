/*
 * Starts and stops the set of option pages. Starting creates the missing keyed texts and then
 * registers the page classes with the page list and the translation manager; the Options form
 * later makes its tabs by walking that list. Stopping empties the page list but leaves the texts
 * in place.
 */
#include "shell/options/KelOptionPages.h"

#include "foundation/KelText.h"
#include "ui/KelTranslationManager.h"

namespace {

struct TklOptionPageText {
  const char* Key;
  const char* Text;
};

constexpr TklOptionPageText kOptionPageTexts[] = {
    {"GENERAL_STR", "General"},
    {"LINES_STR", "Lines"},
    {"MATCH_STR", "Match"},
    {"VIEW_STR", "View"},
    {"WELD_STR", "Weld"},
    {"REPORT_STR", "Report"},
    {"DXF_OUTPUT_STR", "DXF Output"},
    {"LAYOUT_STR", "Layout"},
    {"PRINTING_STR", "Printing"},
    {"SOLID_STR", "Solid"},
    {"LANGUAGE_CHANGE_STR", "Language changes will take effect when you restart the application."},
};

// Both registrations are made together, so a page class cannot get a tab here without also being
// known to the translation manager.
template <class Page>
void RegisterOptionPage() {
  TklOptionsFrame::RegisterPageClass<Page>();
  TklTranslationManager::Instance()->RegisterFrameClass<Page>();
}

}  // namespace

void TklOptionPages::StartModule() {
  // Some keys are shared with other windows, which may have made them first.
  for (const TklOptionPageText& text : kOptionPageTexts)
    if (!TklGlobalText::Exists(text.Key)) CurrentTextClass::CreateText(text.Key, text.Text);
  // Clearing first keeps a second start from listing every page twice, which would give the dialog
  // double tabs.
  TklOptionsFrame::ForgetPageClasses();
  RegisterOptionPage<TklGeneralOptionsFrame>();
  RegisterOptionPage<TklLinesOptionsFrame>();
  RegisterOptionPage<TklMatchOptionsFrame>();
  RegisterOptionPage<TklViewOptionsFrame>();
  RegisterOptionPage<TklWeldOptionsFrame>();
  RegisterOptionPage<TklReportOptionsFrame>();
  RegisterOptionPage<TklDXFOutputOptionsFrame>();
  RegisterOptionPage<TklLayoutOptionsFrame>();
  RegisterOptionPage<TklPrintingOptionsFrame>();
  RegisterOptionPage<TklSolidOptionsFrame>();
}

void TklOptionPages::StopModule() { TklOptionsFrame::ForgetPageClasses(); }

// The lookup runs anew at each call, so a caption reflects the text held under the key at that
// moment.
std::string TklOptionPages::Text(const char* key, const char* defaultText) {
  const TklGlobalText* text = TklGlobalText::Find(key);
  return text ? text->GetText() : defaultText;
}
