/*
 * Keeps a tree of entries that mirrors the components of a form or frame, and writes translations
 * back to instances of the same class. A root entry makes one instance through its factory, binds
 * the tree to it, collects the texts and releases the instance, while texts and paths stay.
 * Translators read and write the properties. Entries and texts are matched by index, so collecting
 * and applying depend on the same component order and the same order of translators.
 */
#include "ui/KelTranslateComponent.h"

#include "platform/KelPlatformFileDialog.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelTranslationManager.h"
#include "ui/KelWrapperForm.h"

TklTranslateComponent::TklTranslateComponent(TklTranslateComponent* parent) : parent_(parent) {}

TklTranslateComponent::~TklTranslateComponent() = default;

TklTextOwnerEntry* TklTranslateComponent::OwnerDialog() {
  TklTranslateComponent* entry = this;
  while (entry->parent_) entry = entry->parent_;
  return entry;
}

// A parent has to be bound before its children, because a child's path extends the parent's: path
// "A" and name "B" give "A.B". A null component only clears the instance; class, name and path
// keep their values.
void TklTranslateComponent::Bind(TklPlatformComponent* component) {
  instance_ = component;
  if (!component) return;
  boundClass_ = typeid(*component);
  name_ = component->Name();
  // A component without a name adds nothing to the path.
  if (parent_) path_ = name_.empty() ? parent_->path_ : parent_->path_ + "." + name_;
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    for (TklTranslateClassifyType* translator : manager->HandlersOf(component)) translator->DisarmEvents(component);
}

// Only the instance pointers go, down the whole subtree. Texts, paths and bound classes remain, so
// Translate still serves other instances.
void TklTranslateComponent::Unbind() {
  instance_ = nullptr;
  for (auto& child : children_) child->Unbind();
}

void TklTranslateComponent::BindTree(TklPlatformComponent* component) {
  Bind(component);
  const int count = std::min(ChildCount(), component ? component->ComponentCount() : 0);
  for (int i = 0; i < count; ++i) ChildAt(i)->BindTree(component->Component(i));
}

void TklTranslateComponent::CollectOwnTexts() {
  if (!instance_) return;
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    for (TklTranslateClassifyType* translator : manager->HandlersOf(instance_)) translator->CollectTexts(*this);
}

// Every owned component gets a child entry, even one without a name or texts; skipping one would
// shift the indexes by which Translate and BindTree pair entries with components. Entries are
// appended, so a second run on the same entry would double them; the flag in Build prevents that.
void TklTranslateComponent::BuildChildren() {
  CollectOwnTexts();
  if (!instance_) return;
  for (int i = 0; i < instance_->ComponentCount(); ++i) {
    TklTranslateComponent* child = AddChild();
    child->Bind(instance_->Component(i));
    child->BuildChildren();
  }
}

void TklTranslateComponent::ApplyOwnTexts(TklPlatformComponent* component) const {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (!manager) return;
  // Index of the current translator's first text. With translators of 1, 2 and 1 properties the
  // blocks start at 0, 1 and 3, which matches the order in which CollectOwnTexts added them.
  int first = 0;
  for (TklTranslateClassifyType* translator : manager->HandlersOf(component)) {
    translator->ApplyTexts(*this, first, component);
    first += static_cast<int>(translator->Properties().size());
  }
}

void TklTranslateComponent::Translate(TklPlatformComponent* component) const {
  if (!component) return;
  // A component of another class than the one gathered has other texts.
  if (std::type_index(typeid(*component)) == boundClass_) ApplyOwnTexts(component);
  // Children are visited even when the class above differed. Components beyond the gathered ones
  // keep their texts: with 5 entries and 7 components, the last 2 are left alone.
  const int count = std::min(ChildCount(), component->ComponentCount());
  for (int i = 0; i < count; ++i) ChildAt(i)->Translate(component->Component(i));
}

// Appends without clearing the list. The pointers are borrowed, so the list must not outlive this
// tree.
void TklTranslateComponent::AddTextsTo(std::vector<TklBaseText*>& list) const {
  for (const auto& text : texts_) list.push_back(text.get());
  for (const auto& child : children_) child->AddTextsTo(list);
}

TklTranslateComponent* TklTranslateComponent::AddChild() {
  children_.push_back(std::make_unique<TklTranslateComponent>(this));
  return children_.back().get();
}

TklComponentText* TklTranslateComponent::AddText(const std::string& propertyName, const std::string& nativeText) {
  texts_.push_back(std::make_unique<TklComponentText>(this, propertyName, nativeText));
  return texts_.back().get();
}

int TklTranslateComponent::ComparePaths(const TklTranslateComponent* a, const TklTranslateComponent* b) {
  const int order = a->path_.compare(b->path_);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Root entries

TklTranslateDialog::TklTranslateDialog(std::type_index registeredClass, std::string className)
    : TklTranslateComponent(nullptr), registeredClass_(registeredClass), className_(std::move(className)) {
  // Bind leaves the path of a root alone, so paths below start with the registered name, whatever
  // name the instance has.
  path_ = className_;
}

void TklTranslateDialog::Build() {
  if (built_) return;
  // Marked first: an instance that makes one of its own class while it is
  // gathered finds the entry empty instead of gathering again.
  built_ = true;
  Bind(BuildInstance());
  BuildChildren();
  ReleaseInstance();
}

// Binds the existing entries to the new instance instead of gathering again, so translations
// already set are kept.
void TklTranslateDialog::RebuildInstance() {
  ReleaseInstance();
  BindTree(BuildInstance());
}

void TklTranslateDialog::Watch(TklMessengerForm* form) {
  if (form && form->GetMessenger()) form->GetMessenger()->AddDestroyObserver(this);
}

// The form is already on its way out, so its pointer is dropped without a release before the tree
// lets go of the components.
void TklTranslateDialog::ObjectDestroyed(TklEventObject*) {
  ForgetInstance();
  Unbind();
}

// Build leaves no instance behind, so the first call makes a fresh one; while that one lives,
// later calls translate and return it again.
TklMessengerForm* TklTranslateDialog::GetTranslatedInstance() {
  Build();
  if (!Instance()) RebuildInstance();
  Translate(Instance());
  return InstanceForm();
}

TklTranslateFormDialog::TklTranslateFormDialog(std::type_index registeredClass, std::string className, Factory factory)
    : TklTranslateDialog(registeredClass, std::move(className)), factory_(std::move(factory)) {}

// Released here because the base destructor could no longer reach this class's override or its
// form pointer.
TklTranslateFormDialog::~TklTranslateFormDialog() { ReleaseInstance(); }

TklPlatformComponent* TklTranslateFormDialog::BuildInstance() {
  ReleaseInstance();
  form_ = factory_();
  Watch(form_);
  return form_;
}

// The pointer is emptied before the form is released, so a call back into this entry meanwhile
// finds nothing to release twice.
void TklTranslateFormDialog::ReleaseInstance() {
  if (form_) TklMessengerForm::ReleaseForm(std::exchange(form_, nullptr));
  Unbind();
}

TklTranslateFrameDialog::TklTranslateFrameDialog(std::type_index registeredClass, std::string className,
                                                 Factory factory)
    : TklTranslateDialog(registeredClass, std::move(className)), factory_(std::move(factory)) {}

TklTranslateFrameDialog::~TklTranslateFrameDialog() { ReleaseInstance(); }

TklPlatformComponent* TklTranslateFrameDialog::BuildInstance() {
  ReleaseInstance();
  frame_ = factory_();
  // The host form owns the frame from now on and frees it with itself.
  host_ = TklMessengerForm::CreateUntranslated<TklWrapperForm>();
  // The tree is bound to the frame, not to the host, so the host adds nothing to the paths; the
  // host is the one watched, since its end takes the frame along.
  frame_->SetOwner(host_);
  host_->SetClient(frame_);
  Watch(host_);
  return frame_;
}

TklMessengerForm* TklTranslateFrameDialog::InstanceForm() const { return host_; }

// A host frees its frame, so then the frame pointer is only cleared. A frame that has no host yet
// still belongs to this entry and is deleted here.
void TklTranslateFrameDialog::ReleaseInstance() {
  if (host_) TklMessengerForm::ReleaseForm(std::exchange(host_, nullptr));
  else delete std::exchange(frame_, nullptr);
  frame_ = nullptr;
  Unbind();
}

// ---------------------------------------------------------------------------
// Translators

TklTranslateClassifyType::TklTranslateClassifyType(std::string handledClass, Predicate handles,
                                                   std::vector<std::string> properties,
                                                   std::vector<std::string> events)
    : handledClass_(std::move(handledClass)),
      handles_(handles),
      properties_(std::move(properties)),
      events_(std::move(events)) {}

// Adds one text per property even when the value is empty, because ApplyTexts finds texts by
// position.
void TklTranslateClassifyType::CollectTexts(TklTranslateComponent& entry) const {
  for (const std::string& property : properties_)
    entry.AddText(property, PropertyValue(entry.Instance(), property));
}

void TklTranslateClassifyType::ApplyTexts(const TklTranslateComponent& entry, int first,
                                          TklPlatformComponent* component) const {
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    const int index = first + static_cast<int>(i);
    if (index >= entry.TextCount()) return;
    SetPropertyValue(component, properties_[i], entry.TextAt(index)->GetTranslatedText());
  }
}

// The current value is the search key, so this suits a component that still shows its design
// texts; one already translated matches only if its translation equals some native text.
void TklTranslateClassifyType::ApplyByNativeText(TklPlatformComponent* component,
                                                 const std::vector<TklBaseText*>& list) const {
  for (const std::string& property : properties_) {
    std::string text;
    if (FindByNativeText(PropertyValue(component, property), list, text)) SetPropertyValue(component, property, text);
  }
}

void TklTranslateClassifyType::DisarmEvents(TklPlatformComponent* component) const {
  for (const std::string& event : events_) component->ClearEvent(event);
}

// Compares exactly and takes the first match, so among equal native texts the earliest in the list
// wins. Without a match the text is left untouched.
bool TklTranslateClassifyType::FindByNativeText(const std::string& native, const std::vector<TklBaseText*>& list,
                                                std::string& text) {
  for (const TklBaseText* candidate : list)
    if (candidate->GetNativeText() == native) {
      text = candidate->GetTranslatedText();
      return true;
    }
  return false;
}

// Every property name other than "Hint" means the caption. SetPropertyValue makes the same split,
// and the two have to change together.
std::string TklTranslateClassifyType::PropertyValue(const TklPlatformComponent* component,
                                                    const std::string& property) {
  // A file dialog's title is its caption.
  return property == "Hint" ? component->Hint() : component->Caption();
}

void TklTranslateClassifyType::SetPropertyValue(TklPlatformComponent* component, const std::string& property,
                                                const std::string& value) {
  if (property == "Hint") component->SetHint(value);
  else component->SetCaption(value);
}
