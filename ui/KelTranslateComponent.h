#pragma once
// Translation entries and the control-type translators.
//
// Every registered form or frame class is made once, untranslated, when its
// texts are first needed (the first instance of the class, a language file
// read or written, the translation editor); its entry tree mirrors that
// instance's ownership tree and keeps, for each component, the texts of the
// properties its translators handle, with the design texts as native texts.
// Every instance of the class gets the current translations by position in
// its component lists.

#include "foundation/KelObject.h"
#include "foundation/KelText.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class TklPlatformComponent;
class TklTranslateClassifyType;
class TklWrapperForm;
class TklMessengerForm;
class TklMessengerFrame;

class TklTranslateComponent : public TklEventObject, public TklTextOwnerEntry {
 public:
  explicit TklTranslateComponent(TklTranslateComponent* parent);
  ~TklTranslateComponent() override;

  // Stands for the component: remembers it, its class and its name, and
  // disarms it (every translator that handles it clears its events).
  virtual void Bind(TklPlatformComponent* component);
  virtual void Unbind();
  // Binds this entry and, by index, its children to a component tree.
  virtual void BindTree(TklPlatformComponent* component);
  std::string GetPath() const override { return path_; }
  TklTextOwnerEntry* OwnerDialog() override;
  TklTranslateComponent* Parent() const { return parent_; }
  TklPlatformComponent* Instance() const { return instance_; }
  const std::string& ComponentName() const { return name_; }

  // Texts of the bound component, then a child entry per owned component.
  virtual void BuildChildren();
  virtual void CollectOwnTexts();
  // Applies the texts to the component and, by index over the common prefix
  // of the two lists, to the components it owns.
  virtual void Translate(TklPlatformComponent* component) const;
  virtual void ApplyOwnTexts(TklPlatformComponent* component) const;
  // This entry's texts, then its children's, depth first.
  virtual void AddTextsTo(std::vector<TklBaseText*>& list) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  TklTranslateComponent* ChildAt(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  TklTranslateComponent* AddChild();
  int TextCount() const { return static_cast<int>(texts_.size()); }
  TklComponentText* TextAt(int index) const { return texts_.at(static_cast<std::size_t>(index)).get(); }
  TklComponentText* AddText(const std::string& propertyName, const std::string& nativeText);
  // -1, 0 or 1 by path, ordinal.
  static int ComparePaths(const TklTranslateComponent* a, const TklTranslateComponent* b);

 protected:
  std::type_index boundClass_{typeid(void)};
  std::string path_;

 private:
  TklTranslateComponent* parent_;
  TklPlatformComponent* instance_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<TklComponentText>> texts_;
  std::vector<std::unique_ptr<TklTranslateComponent>> children_;
};

// The root entry of one registered form or frame class.
class TklTranslateDialog : public TklTranslateComponent {
 public:
  TklTranslateDialog(std::type_index registeredClass, std::string className);
  std::type_index RegisteredClass() const { return registeredClass_; }
  const std::string& RegisteredName() const { return className_; }
  bool IsForClass(std::type_index type) const { return type == registeredClass_; }

  // Makes the untranslated instance, binds it and gathers its texts; once
  // only, later calls do nothing.
  void Build();
  bool Built() const { return built_; }
  // Makes a fresh, disarmed instance and binds the tree to it.
  virtual void RebuildInstance();
  virtual void ReleaseInstance() = 0;
  // The fresh instance with the current translations, for showing; for a
  // frame its host form.
  TklMessengerForm* GetTranslatedInstance();
  // The instance's form went by other hands: forget it.
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  virtual TklPlatformComponent* BuildInstance() = 0;
  virtual TklMessengerForm* InstanceForm() const = 0;
  virtual void ForgetInstance() = 0;
  // Watches the form's messenger, which goes first when the form is freed.
  void Watch(TklMessengerForm* form);

 private:
  std::type_index registeredClass_;
  std::string className_;
  bool built_ = false;
};

class TklTranslateFormDialog : public TklTranslateDialog {
 public:
  using Factory = std::function<TklMessengerForm*()>;
  TklTranslateFormDialog(std::type_index registeredClass, std::string className, Factory factory);
  ~TklTranslateFormDialog() override;
  void ReleaseInstance() override;

 protected:
  TklPlatformComponent* BuildInstance() override;
  TklMessengerForm* InstanceForm() const override { return form_; }
  void ForgetInstance() override { form_ = nullptr; }

 private:
  Factory factory_;
  TklMessengerForm* form_ = nullptr;
};

class TklTranslateFrameDialog : public TklTranslateDialog {
 public:
  using Factory = std::function<TklMessengerFrame*()>;
  TklTranslateFrameDialog(std::type_index registeredClass, std::string className, Factory factory);
  ~TklTranslateFrameDialog() override;
  void ReleaseInstance() override;

 protected:
  TklPlatformComponent* BuildInstance() override;
  TklMessengerForm* InstanceForm() const override;
  void ForgetInstance() override {
    frame_ = nullptr;
    host_ = nullptr;
  }

 private:
  Factory factory_;
  TklMessengerFrame* frame_ = nullptr;
  TklWrapperForm* host_ = nullptr;
};

// Translates the properties of one kind of control: its texts in property
// order, and the events it clears on the instances gathered at start-up.
class TklTranslateClassifyType : public TklEventObject {
 public:
  using Predicate = bool (*)(const TklPlatformComponent* component);
  TklTranslateClassifyType(std::string handledClass, Predicate handles, std::vector<std::string> properties,
                           std::vector<std::string> events);

  const std::string& HandledClass() const { return handledClass_; }
  bool Handles(const TklPlatformComponent* component) const { return handles_(component); }
  const std::vector<std::string>& Properties() const { return properties_; }
  virtual void CollectTexts(TklTranslateComponent& entry) const;
  // Sets the properties from the entry's texts, starting at text `first`.
  virtual void ApplyTexts(const TklTranslateComponent& entry, int first, TklPlatformComponent* component) const;
  // Without an entry: each property takes the translation of the first text
  // of the list whose native text equals its value.
  virtual void ApplyByNativeText(TklPlatformComponent* component, const std::vector<TklBaseText*>& list) const;
  virtual void DisarmEvents(TklPlatformComponent* component) const;
  static bool FindByNativeText(const std::string& native, const std::vector<TklBaseText*>& list,
                               std::string& text);

  static std::string PropertyValue(const TklPlatformComponent* component, const std::string& property);
  static void SetPropertyValue(TklPlatformComponent* component, const std::string& property,
                               const std::string& value);

 private:
  std::string handledClass_;
  Predicate handles_;
  std::vector<std::string> properties_;
  std::vector<std::string> events_;
};
