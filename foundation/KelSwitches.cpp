/*
 * Keeps one process-wide list of command-line parameters and answers questions about it. The list
 * has to be set before the first query, since until then every lookup sees no parameters and falls
 * back to its default. Lookups of switch values go through FindSwitchValue, and the typed and file
 * name forms build on its text. The queries scan the list afresh on each call, so a newly set list
 * takes effect at once.
 */
#include "foundation/KelSwitches.h"

#include "foundation/KelString.h"
#include "foundation/KelUtility.h"

#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string>& StoredParameters() {
  // A function-local static is built on first use, so the list also exists for code that runs
  // during static initialization.
  static std::vector<std::string> parameters;
  return parameters;
}

bool HasFolderPart(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

bool HasExtension(std::string_view name) {
  const std::size_t lastSeparator = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  // Only a dot behind the last separator counts: "/a.b/c" has no extension.
  return dot != std::string_view::npos && (lastSeparator == std::string_view::npos || dot > lastSeparator);
}

std::string CompleteFileName(std::string name, std::string_view defaultExt, std::uint32_t options) {
  // An unknown program folder is empty, and the name then stays relative. Adding the folder first
  // does no harm to the extension test, which ignores dots in folders.
  if (!HasFolderPart(name) && (options & 1u)) name = TklSwitches::ProgramFolder() + name;
  if (!HasExtension(name) && (options & 2u)) name += defaultExt;
  return name;
}

}  // namespace

void TklSwitches::SetCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) parameters.emplace_back(argv[i]);
  SetParameters(std::move(parameters));
}

void TklSwitches::SetParameters(std::vector<std::string> parameters) { StoredParameters() = std::move(parameters); }

const std::vector<std::string>& TklSwitches::Parameters() { return StoredParameters(); }

std::string TklSwitches::ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::string folder = program.parent_path().string();
  // The parent path ends in a separator only for the root folder; "/opt/app/run" gives "/opt/app"
  // and needs one added.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string TklSwitches::CutHead(std::string& s, std::size_t n) {
  std::string head = s.substr(0, n);
  // The head may be shorter than n, as substr stops at the end of s; an n beyond the length moves
  // everything to the head.
  s.erase(0, head.size());
  return head;
}

bool TklSwitches::ParseInteger(const std::string& s, std::int32_t& value) { return !TklUtility::TryStrToInt(s, value); }

bool TklSwitches::ParseWholeNumber(const std::string& s, std::int32_t& value) { return ParseInteger(s, value); }

bool TklSwitches::ParseFloat(const std::string& s, double& value) { return !TklUtility::TryStrToFloat(s, value); }

bool TklSwitches::HasSwitch(std::string_view name) {
  for (const std::string& parameter : Parameters())
    if (parameter == name) return true;
  return false;
}

bool TklSwitches::HasSwitchValue(std::string_view prefix) {
  std::string value;
  return FindSwitchValue(prefix, value);
}

std::string TklSwitches::SwitchValue(std::string_view prefix, std::string_view defaultValue) {
  std::string value;
  if (!FindSwitchValue(prefix, value)) value = std::string(defaultValue);
  return value;
}

std::string TklSwitches::PositionalArgument(int n, std::string_view defaultValue) {
  int counted = 0;
  for (const std::string& parameter : Parameters()) {
    // A negative number such as "-5" is skipped too. With "-q", "a", "", "b", number 2 is "b"; an
    // n below 1 matches nothing and gives the default.
    if (parameter.empty() || parameter.front() == '-') continue;
    if (++counted == n) return parameter;
  }
  return std::string(defaultValue);
}

std::string TklSwitches::SwitchFileName(std::string_view prefix, std::string_view defaultValue,
                                        std::string_view defaultExt, std::uint32_t options) {
  std::string name = SwitchValue(prefix, "");
  if (name.empty()) name = std::string(defaultValue);
  // The "*" is completed like other names, so the option bits can put a folder before it and an
  // extension after it.
  if (name.empty()) name = "*";
  return CompleteFileName(std::move(name), defaultExt, options);
}

std::string TklSwitches::PositionalFileName(int n, std::string_view defaultValue, std::string_view defaultExt,
                                            std::uint32_t options) {
  std::string name = PositionalArgument(n, "");
  if (name.empty()) name = std::string(defaultValue);
  if (name.empty()) name = "*";
  return CompleteFileName(std::move(name), defaultExt, options);
}

std::int32_t TklSwitches::SwitchInteger(std::string_view prefix, std::int32_t defaultValue) {
  std::string text;
  std::int32_t value = defaultValue;
  // The default is returned by name, so the result does not depend on what a failed conversion
  // leaves in value.
  if (!FindSwitchValue(prefix, text) || ParseInteger(text, value)) return defaultValue;
  return value;
}

std::int32_t TklSwitches::SwitchWholeNumber(std::string_view prefix, std::int32_t defaultValue) {
  std::string text;
  std::int32_t value = defaultValue;
  if (!FindSwitchValue(prefix, text) || ParseWholeNumber(text, value)) return defaultValue;
  return value;
}

double TklSwitches::SwitchFloat(std::string_view prefix, double defaultValue) {
  std::string text;
  double value = defaultValue;
  if (!FindSwitchValue(prefix, text) || ParseFloat(text, value)) return defaultValue;
  return value;
}

bool TklSwitches::HasBareSwitch(std::string_view name) {
  for (const std::string& parameter : Parameters()) {
    std::string rest;
    if (TklString::StripPrefix(parameter, name, rest) && rest.empty()) return true;
  }
  return false;
}

bool TklSwitches::FindSwitchValue(std::string_view prefix, std::string& value) {
  value.clear();
  for (const std::string& parameter : Parameters()) {
    std::string rest;
    // A bare switch is passed over and the search goes on: for "-out", the parameters "-out" and
    // "-outfile" give "file". A prefix therefore also matches longer switches that begin with it,
    // which matters when choosing new switch names.
    if (TklString::StripPrefix(parameter, prefix, rest) && !rest.empty()) {
      value = rest;
      return true;
    }
  }
  return false;
}
