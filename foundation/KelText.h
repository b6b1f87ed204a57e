#pragma once
// Keyed texts: every wording a user sees is a text object registered under a
// key with an English default. A module creates its texts at start-up through
// CurrentTextClass, keeps the returned object, and asks it for its wording each
// time it needs it, so a language loaded later reaches every text.
//
// Until the text layer has started (KelTextLayer.h) the class in force is
// TklReturnText: a text that only answers its default. Afterwards it is
// TklGlobalText: texts are registered by key, one object per key, and can be
// translated.

#include "foundation/KelResult.h"

#include <cstddef>
#include <memory>
#include <string>

class TklBaseStream;
class TklBaseText;
class TklLanguage;

// What the translation manager of the user-interface layer offers the texts.
// It installs itself here when it starts (the foundation may not use the
// layers above it); until then the texts answer as if no form or frame were
// registered and no language could be read or written.
class TklTextTranslation {
 public:
  virtual ~TklTextTranslation() = default;
  virtual void GatherAllTexts() = 0;
  virtual std::size_t AllTextCount() const = 0;
  virtual TklBaseText* AllTextAt(std::size_t index) const = 0;
  virtual TklBaseText* FindText(const std::string& key) const = 0;
  virtual TklBaseText* FindTextSorted(const std::string& key) const = 0;
  // Makes the file's translations current: the language's name, or why the
  // file was refused.
  virtual TklResult<std::string> LoadLanguageFile(const std::string& fileName) = 0;
  virtual TklResult<> SaveLanguage(TklLanguage* language) = 0;
};

// The translation entry of one component of a registered form or frame, as
// its texts see it: the path their keys start with.
class TklTextOwnerEntry {
 public:
  virtual ~TklTextOwnerEntry() = default;
  virtual std::string GetPath() const = 0;
  // The form or frame entry at the top of the entry's tree.
  virtual TklTextOwnerEntry* OwnerDialog() = 0;
};

class TklText {
 public:
  virtual ~TklText() = default;
  // The current wording; the root text is empty.
  virtual std::string GetText() const;
};

// A class reference for the registration hooks: the class's CreateText.
using TklTextClass = TklText* (*)(const std::string& key, const std::string& defaultText);

// A text that answers its default for ever; the key is not kept. The text
// objects live until the program ends, like the module references to them.
class TklReturnText : public TklText {
 public:
  explicit TklReturnText(std::string defaultText) : default_(std::move(defaultText)) {}
  std::string GetText() const override { return default_; }
  // Makes a new return text on every call.
  static TklText* CreateText(const std::string& key, const std::string& defaultText);

 private:
  std::string default_;
};

// A translatable text: its native (English) wording and a translation that is
// empty until a language supplies one.
class TklBaseText : public TklText {
 public:
  explicit TklBaseText(std::string nativeText) : native_(std::move(nativeText)) {}

  // The native text while "Show As Native" is on; else the translation when
  // there is one, else the native text. The setting is read at every call.
  std::string GetText() const override;
  virtual std::string GetKey() const { return {}; }
  const std::string& GetNativeText() const { return native_; }
  void SetNativeText(const std::string& text) { native_ = text; }
  // The translation, or the native text when the translation is empty; does
  // not follow "Show As Native".
  const std::string& GetTranslatedText() const { return translated_.empty() ? native_ : translated_; }
  // A line break becomes a blank: a language file holds a text on one line.
  void SetTranslatedText(const std::string& text);
  // One report line: the key, " : " and the translated text.
  void WriteTo(TklBaseStream& stream) const;

  // The registered global texts, in registration order (by key once the
  // translation manager has started up).
  static std::size_t GlobalTextCount();
  static TklBaseText* GlobalTextAt(std::size_t index);

  // Forwards to the translation manager installed with InstallTranslation:
  // the gathered list of all texts (global texts and the texts of registered
  // forms and frames), its linear and binary search by key, and the
  // language-file reader and writer. Without a manager the list is the global
  // texts, searched linearly, and no file is read or written.
  static void InstallTranslation(TklTextTranslation* translation);
  static TklTextTranslation* Translation();
  static void GatherAllTexts();
  static std::size_t AllTextCount();
  static TklBaseText* AllTextAt(std::size_t index);
  static TklBaseText* FindText(const std::string& key);
  static TklBaseText* FindTextSorted(const std::string& key);
  // The language's name; fails, with why, without a translation or when the
  // file cannot be read or is no language file.
  static TklResult<std::string> LoadLanguageFile(const std::string& fileName);
  // Fails, with why, without a translation or when the file cannot be written.
  static TklResult<> SaveLanguage(TklLanguage* language);
  // Ascending by key, ordinal and case-sensitive: -1, 0 or 1.
  static int CompareKeys(const TklBaseText* a, const TklBaseText* b);
  static std::string KeyOf(const TklBaseText* text) { return text->GetKey(); }

  // Hook through which the setting "Show As Native" is read; the settings
  // module binds it when it creates the setting. Unbound, the setting is off.
  static void BindShowAsNative(bool (*reader)());
  static bool ShowAsNative();

 private:
  std::string native_;
  std::string translated_;
};

// A registered, translatable text with a key; owned by the global text list.
class TklGlobalText : public TklBaseText {
 public:
  TklGlobalText(std::string key, std::string defaultText)
      : TklBaseText(std::move(defaultText)), key_(std::move(key)) {}
  std::string GetKey() const override { return key_; }

  // The registered text of the key when there is one (its first default
  // stays), else a new text registered in the global list.
  static TklText* CreateText(const std::string& key, const std::string& defaultText);
  // Appends the text to the global list, which takes it over.
  static TklGlobalText* Register(std::unique_ptr<TklGlobalText> text);
  static bool Exists(const std::string& key);
  // The first global text of the key, or null.
  static TklGlobalText* Find(const std::string& key);
  // Frees every global text; the text layer does this when it stops.
  static void FreeAll();
  // Puts the global and the dialog texts in ascending key order; texts of
  // one key keep their order.
  static void SortByKey();

 private:
  std::string key_;
};

// A global text that is also listed among the message-dialog texts. A dialog
// key registered twice gives two objects; searches find the first.
class TklDialogText : public TklGlobalText {
 public:
  using TklGlobalText::TklGlobalText;
  static TklText* CreateText(const std::string& key, const std::string& defaultText);
  static std::size_t DialogTextCount();
  static TklDialogText* DialogTextAt(std::size_t index);
};

// The text of one property ("Caption", "Hint" or "Title") of one component of
// a registered form or frame; owned by its entry. Its key is the entry's
// path, "." and the property name.
class TklComponentText : public TklBaseText {
 public:
  TklComponentText(TklTextOwnerEntry* owner, std::string propertyName, std::string nativeText)
      : TklBaseText(std::move(nativeText)), owner_(owner), property_(std::move(propertyName)) {}
  std::string GetKey() const override { return owner_->GetPath() + "." + property_; }
  const std::string& PropertyName() const { return property_; }
  TklTextOwnerEntry* Owner() const { return owner_; }
  TklTextOwnerEntry* OwnerDialog() const { return owner_->OwnerDialog(); }

 private:
  TklTextOwnerEntry* owner_;
  std::string property_;
};

// The hook through which every module registers its ordinary texts.
class CurrentTextClass {
 public:
  static TklText* CreateText(const std::string& key, const std::string& defaultText);
  static TklTextClass Get();
  static void Set(TklTextClass textClass);
};

// The hook through which the message dialogs register their captions and titles.
class CurrentDialogTextClass {
 public:
  static TklText* CreateText(const std::string& key, const std::string& defaultText);
  static TklTextClass Get();
  static void Set(TklTextClass textClass);
};
