#pragma once
// The nodes of a centre line: its two end nodes and the mid nodes where
// another line meets it or a circle marks it.

#include "dxf/KelCTLBase.h"
#include "dxf/KelCTLCircle.h"
#include "foundation/KelLine.h"

#include <cstdint>
#include <memory>

class TklCADStream;
class TklCTLConnect;
class TklCTLEndNode;
class TklCTLImporter;
class TklCTLLine;
class TklCTLMidNode;

class TklCTLNode : public TklCTLBase {
 public:
  TklCTLNode(TklCTLImporter* importer, TklCTLLine* line) : TklCTLBase(importer), line_(line) {}
  // Leaves its connection first.
  ~TklCTLNode() override;

  TklCTLLine* Line() const { return line_; }
  TklCTLConnect* Connection() const { return connection_; }
  TklCTLCircle* Circle() const { return circle_.get(); }
  TklCTLNode* Partner() const { return partner_; }
  void SetPartner(TklCTLNode* node) { partner_ = node; }
  int Index() const { return index_; }

  virtual TqmLineRec GetLine() const;
  virtual TqmPointRec Position() const = 0;
  // A mid node, made where another line meets the line or a circle marks it.
  virtual bool IsMidNode() const { return false; }
  // Takes the circle over; an earlier one is freed.
  virtual void SetCircle(std::unique_ptr<TklCTLCircle> circle);
  virtual void ClearPartner() { partner_ = nullptr; }
  // Puts this node and the other into one connection, merging connections
  // where both have one; answers it.
  virtual TklCTLConnect* ConnectTo(TklCTLNode* node);
  virtual bool IsJoinedTo(const TklCTLNode* node) const;
  virtual double Fraction() const;
  virtual double Distance() const;
  virtual int JoinedCount() const;
  // The index-th other node of its connection and that node's line.
  virtual bool JoinedNode(int index, TklCTLNode*& node, TklCTLLine*& line) const;
  virtual bool Generate();
  virtual bool LinkWith(TklCTLNode* node) = 0;
  virtual bool LinkWithEnd(TklCTLEndNode* /*node*/) { return false; }
  virtual bool LinkWithMid(TklCTLMidNode* /*node*/) { return false; }
  virtual void Draw(TklCADStream& stream);

 private:
  friend class TklCTLConnect;
  friend class TklCTLImporter;

  TklCTLLine* line_;
  TklCTLConnect* connection_ = nullptr;
  std::unique_ptr<TklCTLCircle> circle_;
  TklCTLNode* partner_ = nullptr;
  int index_ = -1;
};

class TklCTLEndNode : public TklCTLNode {
 public:
  TklCTLEndNode(TklCTLImporter* importer, TklCTLLine* line, std::uint8_t endIndex)
      : TklCTLNode(importer, line), endIndex_(endIndex) {}

  // 0 at the start, 1 at the end.
  std::uint8_t EndIndex() const { return endIndex_; }
  TqmPointRec Position() const override;
  bool LinkWith(TklCTLNode* node) override;
  bool LinkWithEnd(TklCTLEndNode* node) override;
  bool LinkWithMid(TklCTLMidNode* node) override;
  // The one other node of its connection that carries a circle or whose
  // line has a circled mid node, while this end and its line have none.
  virtual bool SoleCircledNeighbour(TklCTLNode*& neighbour) const;
  virtual void JoinIfCoincident(TklCTLEndNode* other);
  // JoinIfCoincident for an end known to lie at this one's place.
  void JoinCoincident(TklCTLEndNode* other);
  virtual void JoinIfOnLine(TklCTLLine* line);

 private:
  std::uint8_t endIndex_;
};

class TklCTLMidNode : public TklCTLNode {
 public:
  // Adds itself to the line's mid nodes.
  TklCTLMidNode(TklCTLImporter* importer, TklCTLLine* line, double fraction);

  double Fraction() const override { return fraction_; }
  TqmPointRec Position() const override;
  bool IsMidNode() const override { return true; }
  bool LinkWith(TklCTLNode* node) override;
  bool LinkWithEnd(TklCTLEndNode* node) override;
  bool LinkWithMid(TklCTLMidNode* node) override;
  // Its place among its line's mid nodes.
  int MidIndex() const { return midIndex_; }

 private:
  double fraction_;
  int midIndex_ = -1;
};
