#include "views/KelCombinedList.h"

#include "commands/managers/KelPartListRefresh.h"
#include "drawing/KelEntities.h"
#include "drawing/KelObjectFilter.h"
#include "foundation/KelCollection.h"

#include <array>
#include <optional>
#include <typeinfo>

namespace {

// How many places ahead in a group the walk asks for an entity, so that its
// first line arrives from memory while the entities before it are looked at.
constexpr std::size_t kReadAhead = 8;

// What the walk does with the entities of one class, settled by the first
// one met: a plain group the filter turns down is walked into; an entity
// that collects only itself is kept when the filter takes it; any other is
// asked to collect into a scratch list, as CollectFilteredOnce does. A filter
// that answers by class alone is asked once per class (a plain group it
// takes collects itself alone); any other is asked about every entity, as
// often as CollectFilteredOnce asks it.
enum class Way : unsigned char { kKeep, kPass, kDescend, kKeepIfAccepted, kScratchOrDescend, kScratch };

struct ClassWay {
  const std::type_info* Type = nullptr;
  Way Action = Way::kScratch;
};

class CombinedWalk {
 public:
  CombinedWalk(TklObjectFilter* filter, std::vector<TklEntity*>& content)
      : filter_(filter),
        byClass_(filter && typeid(*filter) == typeid(TklClassObjectFilter)),
        content_(content),
        previousSize_(content.size()) {}

  // True when the entity was a group walked into.
  bool Visit(TklEntity* entity) {
    if (!entity) return false;
    switch (WayOf(*entity)) {
      case Way::kKeep:
        Keep(entity);
        return false;
      case Way::kPass:
        return false;
      case Way::kDescend:
        VisitChildren(*static_cast<TklEntities*>(entity));
        return true;
      case Way::kKeepIfAccepted:
        if (filter_->Accepts(entity)) Keep(entity);
        return false;
      case Way::kScratchOrDescend:
        if (filter_->Accepts(entity)) {
          CollectInScratch(entity);
          return false;
        }
        VisitChildren(*static_cast<TklEntities*>(entity));
        return true;
      case Way::kScratch:
        CollectInScratch(entity);
        return false;
    }
    return false;
  }

  // The part of the last content that was not met again goes.
  void Finish() {
    if (matching_) content_.resize(matched_);
  }

 private:
  Way WayOf(TklEntity& entity) {
    const std::type_info* type = &typeid(entity);
    if (ways_[last_].Type == type) return ways_[last_].Action;
    for (std::size_t i = 0; i < ways_.size(); ++i) {
      if (ways_[i].Type == type) {
        last_ = i;
        return ways_[i].Action;
      }
    }
    last_ = next_++ % ways_.size();
    ways_[last_] = ClassWay{type, Settle(entity, *type)};
    return ways_[last_].Action;
  }

  Way Settle(TklEntity& entity, const std::type_info& type) {
    if (filter_ && type == typeid(TklEntities)) {
      if (!byClass_) return Way::kScratchOrDescend;
      return filter_->Accepts(&entity) ? Way::kKeep : Way::kDescend;
    }
    if (!entity.CollectsOnlyItself()) return Way::kScratch;
    if (!filter_) return Way::kKeep;
    if (!byClass_) return Way::kKeepIfAccepted;
    return filter_->Accepts(&entity) ? Way::kKeep : Way::kPass;
  }

  // The children are asked for a few places ahead; where this group holds
  // groups, the steps of reaching a group's own children (its collection,
  // the collection's entries array, its first children) are asked for one
  // after another as the group comes nearer, so each has arrived when the
  // next needs it.
  void VisitChildren(TklEntities& group) {
    const std::vector<TklObject*>& children = group.ChildEntries();
    for (std::size_t i = 0; i < children.size() && i < kReadAhead; ++i) __builtin_prefetch(children[i]);
    bool holdsGroups = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (i + kReadAhead < children.size()) __builtin_prefetch(children[i + kReadAhead]);
      if (holdsGroups) ReadGroupsAhead(children, i);
      holdsGroups = Visit(static_cast<TklEntity*>(children[i])) || holdsGroups;
    }
  }

  void ReadGroupsAhead(const std::vector<TklObject*>& children, std::size_t at) {
    const auto groupAt = [&](std::size_t ahead) -> const TklEntities* {
      if (at + ahead >= children.size()) return nullptr;
      auto* child = static_cast<TklEntity*>(children[at + ahead]);
      return child && WayOf(*child) == Way::kDescend ? static_cast<const TklEntities*>(child) : nullptr;
    };
    // The group's own members past the entity's, where its collection is held.
    if (const TklEntities* group = groupAt(6)) {
      __builtin_prefetch(reinterpret_cast<const char*>(group) + sizeof(TklEntity));
    }
    if (const TklEntities* group = groupAt(4)) {
      // The collection's own first six words, past the event object it is:
      // its entries array and the counts read with it.
      const auto* members = reinterpret_cast<const char*>(group->ChildCollection()) + sizeof(TklEventObject);
      __builtin_prefetch(members);
      __builtin_prefetch(members + 5 * sizeof(void*));
    }
    if (const TklEntities* group = groupAt(3)) __builtin_prefetch(group->ChildEntries().data());
    if (const TklEntities* group = groupAt(2)) {
      const std::vector<TklObject*>& entries = group->ChildEntries();
      for (std::size_t i = 0; i < entries.size() && i < kReadAhead; ++i) __builtin_prefetch(entries[i]);
    }
  }

  void CollectInScratch(TklEntity* entity) {
    if (!scratch_) {
      scratch_.emplace();
      scratch_->SetWatchesChildren(false);
    }
    scratch_->Clear();
    entity->CollectFiltered(filter_, *scratch_, nullptr);
    for (int i = 0; i < scratch_->Count(); ++i) Keep(scratch_->Items(i));
    scratch_->Clear();
  }

  // While what is kept is the last content so far, nothing is written.
  void Keep(TklEntity* entity) {
    if (matching_ && matched_ < content_.size() && content_[matched_] == entity) {
      ++matched_;
      return;
    }
    KeepAnew(entity);
  }

  // From the first difference on, what matched stays and the rest is
  // gathered anew, each entity once. The last content holds each entity
  // once, so a repeat never matches it.
  [[gnu::noinline]] void KeepAnew(TklEntity* entity) {
    if (matching_) {
      matching_ = false;
      content_.resize(matched_);
      seen_.emplace(previousSize_ + 1);
      for (TklEntity* kept : content_) seen_->Insert(kept);
    }
    if (seen_->Insert(entity)) content_.push_back(entity);
  }

  TklObjectFilter* filter_;
  bool byClass_;
  std::vector<TklEntity*>& content_;
  std::size_t previousSize_;
  bool matching_ = true;
  std::size_t matched_ = 0;
  std::optional<TklObjectSet> seen_;
  std::optional<TklEntities> scratch_;
  std::array<ClassWay, 8> ways_{};
  std::size_t last_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

std::span<TklEntity* const> TklCombinedListContent::Gather(TklObjectFilter* filter,
                                                           std::span<TklEntities* const> lists) {
  CombinedWalk walk(filter, content_);
  for (TklEntities* list : lists) walk.Visit(list);
  walk.Finish();
  return content_;
}
