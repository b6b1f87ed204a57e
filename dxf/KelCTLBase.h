#pragma once
// The base of every element of the centre-line graph, and of those that
// belong to a layer.

#include "foundation/KelObject.h"

#include <cstddef>
#include <new>

class TklCTLImporter;
class TklCTLLayer;
class TklObjectBlock;

// The graph's elements are plain objects: they signal nothing and nothing
// connects to them, so each costs its data alone. A drawing makes them by
// the hundred thousand, and an event object's lists and its destroyed
// signal would double their memory and the time of freeing them. An
// element is made in the element pool open on its thread (a large
// drawing's build, dxf/KelCTLElementPool.h), where deleting it gives
// nothing back until the graph is freed whole; else in a block of its
// maker, or in an open object arena (foundation/KelObjectArena.h), else on
// the heap, and gives its room back there when it is deleted.
class TklCTLBase : public TklObject {
 public:
  explicit TklCTLBase(TklCTLImporter* importer);
  TklCTLBase(const TklCTLBase&) = delete;
  TklCTLBase& operator=(const TklCTLBase&) = delete;

  static void* operator new(std::size_t size);
  // Only an element whose construction failed comes here.
  static void operator delete(void* memory) noexcept;
  static void operator delete(TklCTLBase* element, std::destroying_delete_t) noexcept;

  TklCTLImporter* Importer() const { return importer_; }
  // What a callback made of this element (a duct part, a link node); not owned.
  TklObject* Generated() const { return generated_; }
  void SetGenerated(TklObject* object) { generated_ = object; }
  TklObjectBlock* MadeInBlock() const { return block_; }

 private:
  template <class>
  friend class TklCTLBlockMaker;
  void SetMadeInBlock(TklObjectBlock* block) { block_ = block; }

  TklCTLImporter* importer_;
  TklObject* generated_ = nullptr;
  TklObjectBlock* block_ = nullptr;
  bool inArena_ = false;
  bool inPool_ = false;
};

class TklCTLEntity : public TklCTLBase {
 public:
  TklCTLEntity(TklCTLImporter* importer, TklCTLLayer* layer) : TklCTLBase(importer), layer_(layer) {}
  TklCTLLayer* Layer() const { return layer_; }

 private:
  TklCTLLayer* layer_;
};
