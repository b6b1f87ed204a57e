#pragma once
// Circular doubly linked rings. The intersection book walks its generators
// and the points of its output lines round the duct surface without end and
// inserts new nodes between existing ones anywhere, so these are rings, not
// lists: a lone node is a ring of one (its previous and next are itself).

class TklDBLListManager;

class TklDBLList {
 public:
  // A lone node: a ring of one.
  TklDBLList() : links_{this, this} {}
  // Unlinks first, so freeing any node keeps the rest of its ring intact.
  virtual ~TklDBLList();
  TklDBLList(const TklDBLList&) = delete;
  TklDBLList& operator=(const TklDBLList&) = delete;

  // Direction 0 is previous, 1 next.
  static int Opposite(int direction) { return direction == 1 ? 0 : 1; }
  // Frees the whole ring of the node; nil does nothing.
  static void FreeRing(TklDBLList* node);

  // Links are plain member calls: no ring type changes how it links, and the
  // weld steps through these rings for every point it makes.
  void SetManager(TklDBLListManager* manager) { manager_ = manager; }
  TklDBLListManager* Manager() const { return manager_; }
  TklDBLList* Link(int direction) const { return links_[(direction % 128) == 1 ? 1 : 0]; }
  TklDBLList* Previous() const { return Link(0); }
  TklDBLList* Next() const { return Link(1); }
  // Puts the lone node between this node and its neighbour in the direction;
  // it takes this node's manager.
  void InsertAt(TklDBLList* node, int direction) {
    const int d = direction == 1 ? 1 : 0;
    const int o = Opposite(d);
    node->links_[d] = links_[d];
    node->links_[o] = this;
    links_[d]->links_[o] = node;
    links_[d] = node;
    node->SetManager(manager_);
  }
  void InsertAfter(TklDBLList* node) { InsertAt(node, 1); }
  void InsertBefore(TklDBLList* node) { InsertAt(node, 0); }
  void Unlink() {
    links_[0]->links_[1] = links_[1];
    links_[1]->links_[0] = links_[0];
    links_[0] = this;
    links_[1] = this;
  }
  // Exchanges the direction's links of the two nodes: joins two rings into
  // one, or cuts one ring into two.
  void Splice(TklDBLList* other, int direction);
  int Count() const;
  // Next, or nil when stop is not nil and next is stop.
  TklDBLList* NextUnless(const TklDBLList* stop) const { return LinkUnless(stop, 1); }
  TklDBLList* LinkUnless(const TklDBLList* stop, int direction) const {
    TklDBLList* n = Link(direction);
    return (stop != nullptr && n == stop) ? nullptr : n;
  }
  // The node count steps away in the direction; this node when count <= 0.
  TklDBLList* Advance(int count, int direction) const;

 private:
  TklDBLListManager* manager_ = nullptr;
  TklDBLList* links_[2];
};

// Holds one ring and frees it.
class TklDBLListManager {
 public:
  TklDBLListManager() = default;
  virtual ~TklDBLListManager() { Clear(); }
  TklDBLListManager(const TklDBLListManager&) = delete;
  TklDBLListManager& operator=(const TklDBLListManager&) = delete;

  TklDBLList* First() const { return first_; }
  // Stores the node as first and makes this its manager.
  void SetFirst(TklDBLList* node) {
    first_ = node;
    if (node != nullptr) node->SetManager(this);
  }
  void Clear();

 private:
  TklDBLList* first_ = nullptr;
};
