#pragma once
// Text macros: named placeholders with a replacement text, in one
// program-wide list that is filled at start with the program's own folder
// ("%EXEPATH") and file ("%EXEFILE"). A macro stands for a whole text only:
// a longer text that merely begins with a macro's name is left as it is.

#include <memory>
#include <string>
#include <vector>

class TklText;

class TklMacro {
 public:
  explicit TklMacro(std::string name) : name_(std::move(name)) {}
  virtual ~TklMacro() = default;
  const std::string& GetName() const { return name_; }
  // The macro's text; empty here.
  virtual std::string Expand(const std::string& text) const;
  // The text equals the name exactly, letter case included.
  virtual bool Matches(const std::string& text) const { return text == name_; }

 private:
  std::string name_;
};

class TklReplaceMacro : public TklMacro {
 public:
  TklReplaceMacro(std::string name, std::string replacement)
      : TklMacro(std::move(name)), replacement_(std::move(replacement)) {}
  std::string Expand(const std::string& text) const override;
  const std::string& Replacement() const { return replacement_; }

 private:
  std::string replacement_;
};

// Macros in order; the list does not own them.
class TklMacroList {
 public:
  TklMacro* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(TklMacro* macro) { items_.push_back(macro); }
  void Remove(const TklMacro* macro);
  // The first macro that matches the text; none when none does.
  TklMacro* Find(const std::string& text) const;
  // The matching macro's expansion, or the text itself.
  std::string Expand(const std::string& text) const;

 private:
  std::vector<TklMacro*> items_;
};

class TklMacros {
 public:
  // The program-wide list; none before the library starts and after it stops.
  static TklMacroList* MacroList();
  // Adds to the program-wide list; the caller keeps the macro and takes it
  // out before freeing it.
  static void RegisterMacro(TklMacro* macro);
  // "NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR", kept for translation.
  static TklText* NoDefaultProgramText();

  // Module start-up: the list with "%EXEPATH" and "%EXEFILE", and the text.
  static void StartModule();
  static void StopModule();
  // The program's own file, and its folder without a trailing separator.
  static std::string ProgramFile();
  static std::string ProgramFolder();
};
