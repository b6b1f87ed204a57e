#pragma once
// The combined display list's content: what CollectFilteredOnce gathers from
// each list in turn, each entity once, in that order, as one flat array.
// The walk reads each group's children from its entries array and asks for
// the entity a few places ahead before it is needed; it asks a class filter
// once per class met; and it compares what it finds with the content it gave
// last time, so a redisplay that finds the same entities keeps no set of
// those seen and writes nothing.

#include <cstddef>
#include <span>
#include <vector>

class TklEntities;
class TklEntity;
class TklObjectFilter;

class TklCombinedListContent {
 public:
  // The entities the filter takes from the lists (nil lists passed over),
  // in order, each once; held until the next gathering.
  std::span<TklEntity* const> Gather(TklObjectFilter* filter, std::span<TklEntities* const> lists);
  std::span<TklEntity* const> Content() const { return content_; }

 private:
  std::vector<TklEntity*> content_;
};
