#pragma once
// A centre line of the graph: one LINE entity, its end and mid nodes, and
// the lines it is connected to.

#include "dxf/KelCTLBase.h"
#include "dxf/KelCTLLineCounts.h"
#include "dxf/KelCTLPairFacts.h"
#include "dxf/KelCTLSmallList.h"
#include "foundation/KelLine.h"

#include <cstdint>
#include <memory>

class TklCADStream;
class TklCTLConnect;
class TklCTLEndNode;
class TklCTLImporter;
class TklCTLLayer;
class TklCTLMidNode;
class TklCTLNode;
class TklENTCircleEntity;
class TklENTLineEntity;

class TklCTLLine : public TklCTLEntity {
 public:
  // Makes its two end nodes and points the entity's centre line at itself.
  TklCTLLine(TklCTLImporter* importer, TklCTLLayer* layer, TklENTLineEntity* entity);

  TklENTLineEntity* Entity() const { return entity_; }
  TklCTLEndNode* StartNode() const { return startNode_; }
  TklCTLEndNode* EndNode() const { return endNode_; }
  // Its place in the importer's lines.
  int Index() const { return index_; }

  // Nodes in index order: 0 the start node, 1 the end node, 2 and up the
  // mid nodes in creation order.
  virtual TklCTLEndNode* EndNodeAt(bool atEnd) const;
  virtual TqmLineRec GetLine() const;
  virtual void AddMidNode(TklCTLMidNode* node);
  virtual int MidNodeCount() const;
  virtual TklCTLMidNode* MidNode(int index) const;
  virtual int NodeCount() const;
  virtual TklCTLNode* Node(int index) const;
  virtual int CircledNodeCount() const;
  virtual TklCTLNode* CircledNode(int index) const;
  virtual int CircledMidNodeCount() const;
  virtual TklCTLMidNode* CircledMidNode(int index) const;
  // Nodes that belong to a connection.
  virtual int JoinedNodeCount() const;
  virtual TklCTLNode* JoinedNode(int index) const;
  // The connection of the index-th joined node.
  virtual TklCTLConnect* Connection(int index) const;
  // The first of this line's connections that holds a node of the other line.
  virtual TklCTLConnect* ConnectionWithLine(const TklCTLLine* line) const;
  virtual bool IsConnectedToLine(const TklCTLLine* line) const;
  virtual TklCTLConnect* ConnectionWithNode(const TklCTLNode* node) const;
  virtual bool IsConnectedToNode(const TklCTLNode* node) const;
  // The first mid node at the point within 1e-9 per coordinate; none when none.
  virtual TklCTLMidNode* FindMidNodeAt(const TqmPointRec& point) const;
  // A circle whose axis runs along the line goes to the node at its centre,
  // or to a new mid node where the segment holds its centre.
  virtual void AttachCircle(const TklENTCircleEntity* circle, TklCTLLayer* layer);
  // D1 and D2 come in as the line's default. One circle gives its diameter
  // to its end (a mid node's to both); two give the taper through both,
  // extended to the ends, never below 0 and always finite.
  virtual bool GetDiameters(double& d1, double& d2) const;
  virtual bool HasCircleDiameter() const;
  virtual TklCTLMidNode* CreateMidNodeAt(const TqmPointRec& point);
  virtual void Relate(TklCTLLine* other);
  // Relate with the pair's facts found already (TklCTLPairFacts::Of, mine
  // first): the same joins in the same order.
  void RelateKnowing(TklCTLLine* other, const TklCTLPairFacts& facts);
  virtual void Intersect(TklCTLLine* other);
  // Whether the segments cross, and where, as this line's Intersect finds
  // it: the test depends on the two lines alone, not on the graph.
  bool CrossesAt(const TklCTLLine& other, TqmPointRec& x) const;
  virtual bool Generate();
  virtual void Draw(TklCADStream& stream);

  // Met too many others at one place: imported, but joined nowhere.
  bool IsRefused() const { return refused_; }

 private:
  friend class TklCTLImporter;
  friend class TklCTLConnect;

  // CrossesAt, with the fractions of a mid node of each line at the place.
  bool CrossingWith(const TklCTLLine& other, TklCTLCrossing& crossing) const;
  // Joins the lines where they cross, at mid nodes there or new ones.
  void JoinAtCrossing(TklCTLLine* other, const TklCTLCrossing& crossing);
  // A mid node at the fraction of the line.
  TklCTLMidNode* NewMidNode(double fraction);

  // The nodes that pass the test, in index order.
  int CountNodes(bool (*test)(const TklCTLNode*)) const;
  TklCTLNode* NthNode(int index, bool (*test)(const TklCTLNode*)) const;
  // How many connections hold nodes of both this line and the other: the
  // lines are connected while the count is above 0. It changes only when a
  // line enters or leaves a connection, never for each pair of nodes.
  void AddLink(const TklCTLLine* other, int delta);
  bool HasLink(const TklCTLLine* other) const;

  static constexpr std::uint8_t kNearLinks = 4;

  TklENTLineEntity* entity_;
  TklCTLEndNode* startNode_ = nullptr;
  TklCTLEndNode* endNode_ = nullptr;
  TklCTLSmallList<TklCTLMidNode*, 2> midNodes_;
  int index_ = -1;
  bool refused_ = false;
  // The counts of the first few connected lines, in no order; any more in
  // a table of the line's own.
  std::uint8_t nearLinks_ = 0;
  int nearLinkCounts_[kNearLinks] = {};
  const TklCTLLine* nearLinked_[kNearLinks] = {};
  std::unique_ptr<TklCTLLineCounts> moreLinks_;
};
