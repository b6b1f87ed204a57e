#pragma once
// The command line: switches, switch values and positional arguments.
//
// A switch is a whole parameter compared exactly, case included ("-noconfig"
// is not "-NoConfig" nor "-noconfig1"); a switch with a value has the value
// glued to it ("-splashtime3000"). Parameters are numbered from 1 as the
// platform splits them; parameter 0 is the program's own path.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TklSwitches {
 public:
  // Records the process's parameters; the program's main calls it first.
  static void SetCommandLine(int argc, const char* const* argv);
  // Parameters 1 to N (parameter 0 is not included); tests set them directly.
  static void SetParameters(std::vector<std::string> parameters);
  static const std::vector<std::string>& Parameters();
  // The folder of the running program file, with its trailing separator.
  static std::string ProgramFolder();

  // Returns the first N characters of S and leaves the rest in S.
  static std::string CutHead(std::string& s, std::size_t n);
  // Failure results: true when S is not an integer (a number).
  static bool ParseInteger(const std::string& s, std::int32_t& value);
  static bool ParseWholeNumber(const std::string& s, std::int32_t& value);
  static bool ParseFloat(const std::string& s, double& value);

  static bool HasSwitch(std::string_view name);
  // Some parameter begins with Prefix and has text after it.
  static bool HasSwitchValue(std::string_view prefix);
  // The text after Prefix of the first parameter that begins with Prefix and
  // has text after it; Default when there is none.
  static std::string SwitchValue(std::string_view prefix, std::string_view defaultValue);
  // The N-th (from 1) parameter that is neither empty nor begins with "-".
  static std::string PositionalArgument(int n, std::string_view defaultValue);
  // Option bit 0: a name without folder is put in the program folder; bit 1:
  // a name without extension gets DefaultExt. Nothing given at all gives "*".
  static std::string SwitchFileName(std::string_view prefix, std::string_view defaultValue,
                                    std::string_view defaultExt, std::uint32_t options);
  static std::string PositionalFileName(int n, std::string_view defaultValue, std::string_view defaultExt,
                                        std::uint32_t options);
  // The switch value as a number; Default when absent or not a number.
  static std::int32_t SwitchInteger(std::string_view prefix, std::int32_t defaultValue);
  static std::int32_t SwitchWholeNumber(std::string_view prefix, std::int32_t defaultValue);
  static double SwitchFloat(std::string_view prefix, double defaultValue);
  static bool HasBareSwitch(std::string_view name);
  // Value := empty; true and Value := the rest for the first parameter that
  // begins with Prefix and has text after it.
  static bool FindSwitchValue(std::string_view prefix, std::string& value);
};
