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

#include <cstddef>
#include <memory>
#include <string>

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
  void SetTranslatedText(const std::string& text) { translated_ = text; }

  // The registered global texts, in registration order.
  static std::size_t GlobalTextCount();
  static TklBaseText* GlobalTextAt(std::size_t index);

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
