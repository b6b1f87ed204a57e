/*
 * Replaces a text that equals a macro's name with that macro's replacement. StartModule builds the
 * shared list and registers the two program macros in it; lookups then go through the list, which
 * holds plain pointers, while the module state keeps its own macros alive.
 */
#include "ui/KelMacros.h"

#include "foundation/KelFile.h"
#include "foundation/KelText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

struct MacroState {
  std::unique_ptr<TklMacroList> List;
  std::vector<std::unique_ptr<TklMacro>> Own;  // the macros the module registered
  TklText* NoDefaultProgram = nullptr;
};

MacroState& Macros() {
  static MacroState state;
  return state;
}

}  // namespace

std::string TklMacro::Expand(const std::string&) const { return {}; }

std::string TklReplaceMacro::Expand(const std::string&) const { return replacement_; }

void TklMacroList::Remove(const TklMacro* macro) { std::erase(items_, macro); }

TklMacro* TklMacroList::Find(const std::string& text) const {
  // The first match wins, so a later macro of the same name stays hidden until the earlier one is
  // removed.
  const auto found = std::find_if(items_.begin(), items_.end(), [&](TklMacro* macro) { return macro->Matches(text); });
  return found == items_.end() ? nullptr : *found;
}

std::string TklMacroList::Expand(const std::string& text) const {
  TklMacro* macro = Find(text);
  return macro ? macro->Expand(text) : text;
}

TklMacroList* TklMacros::MacroList() { return Macros().List.get(); }

void TklMacros::RegisterMacro(TklMacro* macro) {
  // Without a list, before start or after stop, the macro is silently dropped.
  if (TklMacroList* list = MacroList()) list->Add(macro);
}

TklText* TklMacros::NoDefaultProgramText() { return Macros().NoDefaultProgram; }

std::string TklMacros::ProgramFile() {
  std::error_code error;
  // Linux keeps a link to the running program here; if it cannot be read, the result is an empty
  // text.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

std::string TklMacros::ProgramFolder() { return TklFile::ExtractDirectory(ProgramFile()); }

void TklMacros::StartModule() {
  auto& state = Macros();
  state.List = std::make_unique<TklMacroList>();
  state.Own.clear();
  state.Own.push_back(std::make_unique<TklReplaceMacro>("%EXEPATH", ProgramFolder()));
  state.Own.push_back(std::make_unique<TklReplaceMacro>("%EXEFILE", ProgramFile()));
  for (const auto& macro : state.Own) RegisterMacro(macro.get());
  state.NoDefaultProgram =
      CurrentTextClass::CreateText("NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR", "No default program assigned to <%s1> files");
}

void TklMacros::StopModule() {
  auto& state = Macros();
  // The list goes first, as it points at the macros freed next.
  state.List.reset();
  state.Own.clear();
  state.NoDefaultProgram = nullptr;
}
