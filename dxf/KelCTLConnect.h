#pragma once
// A connection: the nodes of different lines joined at one place.

#include "dxf/KelCTLBase.h"
#include "dxf/KelCTLSmallList.h"

#include <utility>

class TklCTLImporter;
class TklCTLLine;
class TklCTLNode;

class TklCTLConnect : public TklCTLBase {
 public:
  explicit TklCTLConnect(TklCTLImporter* importer) : TklCTLBase(importer) {}
  // Every node still in it forgets it.
  ~TklCTLConnect() override;

  virtual void Add(TklCTLNode* node);
  // The node leaves; a last node left alone leaves too, and an empty
  // connection is freed by its importer.
  virtual void Remove(TklCTLNode* node);
  virtual int Count() const;
  virtual TklCTLNode* Node(int index) const;
  virtual bool HasLine(const TklCTLLine* line) const;
  virtual bool HasNode(const TklCTLNode* node) const;
  // Every pair of its nodes, in connection order, linked once.
  virtual bool Generate();

 private:
  friend class TklCTLImporter;
  friend class TklCTLNode;

  // Takes every node of the other connection over, which is left empty.
  void TakeOver(TklCTLConnect* other);
  // The node joins or leaves the lists; a line that enters or leaves the
  // connection changes the links of the lines already in it.
  void Enter(TklCTLNode* node);
  void Leave(const TklCTLNode* node);
  static void Link(TklCTLLine* a, TklCTLLine* b, int delta);
  std::pair<TklCTLLine*, int>* FindLine(const TklCTLLine* line);
  // Tells the importer once the connection holds more than the most nodes.
  void CheckSize();

  // Most connections join two nodes of two lines: room for those in place.
  TklCTLSmallList<TklCTLNode*, 2> nodes_;
  // The connection's lines, each with the number of its nodes here; a few
  // as a rule, and never many more than the most nodes while building.
  TklCTLSmallList<std::pair<TklCTLLine*, int>, 2> lines_;
  int index_ = -1;
  bool overfull_ = false;
};
