#pragma once
// The root of the platform's components: a name, an owner that frees it, the
// components it owns in creation order, the common properties every control
// and menu item carries, and its events.
//
// A component made with an owner belongs to that owner, which frees the
// components it owns (last created first) when it is freed; a component freed
// earlier leaves its owner's list. A component without an owner belongs to
// whoever made it.

#include "foundation/KelRootObject.h"
#include "platform/KelPlatformEvents.h"

#include <string>
#include <string_view>
#include <vector>

class TklPlatformComponent : public TklObject {
 public:
  explicit TklPlatformComponent(TklPlatformComponent* owner);
  ~TklPlatformComponent() override;
  TklPlatformComponent(const TklPlatformComponent&) = delete;
  TklPlatformComponent& operator=(const TklPlatformComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TklPlatformComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TklPlatformComponent* Component(int index) const;
  // Position in the owner's list; -1 without an owner.
  int ComponentIndex() const;
  // The first owned component of that name (not recursive); none when absent.
  TklPlatformComponent* FindComponent(std::string_view name) const;
  // Hands the component to another owner (none: to whoever called this).
  void SetOwner(TklPlatformComponent* owner);

  // Properties every visible component has; a component that shows nothing
  // keeps them as plain values.
  virtual bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
  virtual bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible) { visible_ = visible; }
  virtual std::string Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption) { caption_ = caption; }
  virtual std::string Hint() const { return hint_; }
  virtual void SetHint(const std::string& hint) { hint_ = hint; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int context) { helpContext_ = context; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Events by name: read, replaced and cleared.
  const TklPlatformEvents& Events() const { return events_; }
  TklPlatformEvent Event(std::string_view name) const { return events_.Get(name); }
  bool SetEvent(std::string_view name, TklPlatformEvent handler) { return events_.Set(name, handler); }
  bool ClearEvent(std::string_view name) { return events_.Clear(name); }
  TklPlatformEvent OnClick() const { return events_.Get("OnClick"); }
  void SetOnClick(TklPlatformEvent handler) { events_.Set("OnClick", handler); }

 protected:
  void DeclareEvent(const char* name) { events_.Declare(name); }
  // Fires the event; an exception reaches the caller.
  void FireEvent(std::string_view name, TklPlatformEventArgs& args) { events_.Fire(name, this, args); }
  void FireEvent(std::string_view name);
  // Frees the owned components now, last created first. Controls call it
  // before their window goes, so that owned controls still find theirs.
  void FreeComponents();

 private:
  void Insert(TklPlatformComponent* component) { components_.push_back(component); }
  void Remove(TklPlatformComponent* component);

  std::string name_;
  TklPlatformComponent* owner_ = nullptr;
  std::vector<TklPlatformComponent*> components_;  // owned
  bool enabled_ = true;
  bool visible_ = true;
  std::string caption_;
  std::string hint_;
  int helpContext_ = 0;
  int tag_ = 0;
  TklPlatformEvents events_;
};
