#pragma once
// Creators: small command objects that modules register at start-up, each
// with a caption: making or opening a design of a kind, a special shape, a
// help command. The Start dialog's entries and the Help menu's items run
// them, so New and Open never list design kinds themselves. A command group
// holds creators in order and frees those it owns; a group becomes menu
// items, one per creator, behind a separator when the menu already has items.
//
// Main thread only; the menu items are windowed.

#include "foundation/KelObject.h"
#include "ui/KelMessengerForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklCommandGroup;
class TklPlatformComponent;
class TklText;

class TklCreator : public TklEventObject {
 public:
  // Joins the group, which then owns it, when one is given.
  TklCreator(TklCommandGroup* group, const TklText* caption);
  ~TklCreator() override;

  std::string Caption() const;
  // Runs the command; nothing here.
  virtual void Execute(TklPlatformComponent* sender) { (void)sender; }
  // No creator of the program is left out of the menus.
  virtual bool IsHidden() const { return false; }
  // Menu items made from the creator refresh themselves.
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
  // Runs the command through the creator's own signal.
  virtual void RequestExecute(TklPlatformComponent* sender);
  virtual void SignalExecuteRequested(TklSIGArgs* callerArgs = nullptr);
  void HandleExecuteRequested(TklEventObject* sender, TklSIGArgs* args);

 private:
  const TklText* caption_;                       // not owned
  TklPlatformComponent* requestSender_ = nullptr;  // during a request only
};

// A creator that calls a function with the sender.
class TklMethodCommand : public TklCreator {
 public:
  using Method = std::function<void(TklPlatformComponent* sender)>;
  TklMethodCommand(TklCommandGroup* group, Method method, const TklText* caption)
      : TklCreator(group, caption), method_(std::move(method)) {}
  void Execute(TklPlatformComponent* sender) override {
    if (method_) method_(sender);
  }

 private:
  Method method_;
};

// An ordered group of creators. It owns those added to it; a creator it
// only lists belongs to another group that outlives the listing (a window's
// menu lists some of the registry's creators).
class TklCommandGroup {
 public:
  int Count() const { return static_cast<int>(creators_.size()); }
  TklCreator* At(int index) const { return creators_.at(static_cast<std::size_t>(index)); }
  void Add(TklCreator* creator) {
    owned_.emplace_back(creator);
    creators_.push_back(creator);
  }
  void List(TklCreator* creator) { creators_.push_back(creator); }
  // Forgets the listed creators and frees the owned ones.
  void Clear() {
    creators_.clear();
    owned_.clear();
  }

  // The creator registry: every creator of the program, for the whole run.
  static TklCommandGroup& Registry();
  // Frees the registry's creators.
  static void StopModule();

 private:
  std::vector<TklCreator*> creators_;
  std::vector<std::unique_ptr<TklCreator>> owned_;
};

// A creator of the class in the creator registry, and its start entry of
// the log class (TklNewLog or TklOpenLog), in no category, running it.
template <class Creator, class Log>
Creator* RegisterCreatorEntry(const TklText* caption, const TklText* description) {
  auto* creator = new Creator(&TklCommandGroup::Registry(), caption);
  Log::Create(caption, description, [creator](TklPlatformComponent* sender) { creator->Execute(sender); });
  return creator;
}

// A menu item that runs one creator; visible and enabled.
class TklCommandMenuItem : public TklMessengerMenuItem {
 public:
  TklCommandMenuItem(TklCreator* creator, TklPlatformMenuItem* parent);
  ~TklCommandMenuItem() override;

  // One item per creator of the group that is not hidden, named after its
  // caption, the parent's name, "MenuItem" and its index in the group,
  // blanks made "_"; a separator first when the parent has items.
  static void AddGroupToMenu(const TklCommandGroup& group, TklPlatformMenuItem* parent);
  // The name AddGroupToMenu gives the index-th creator's item.
  static std::string ItemName(const std::string& caption, const std::string& parentName, int index);

  TklCreator* Creator() const { return creator_; }
  void UpdateState();
  void ItemClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void HandleCreatorChanged(TklEventObject*, TklSIGArgs*) { UpdateState(); }
  void HandleCreatorDestroyed(TklEventObject* sender, TklSIGArgs* args);

 private:
  void Watch(bool connect);
  TklCreator* creator_;  // not owned, watched
};
