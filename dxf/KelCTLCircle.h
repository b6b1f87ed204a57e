/*
 * Keeps its own copy of the circle's geometry and a plain pointer to the node it marks, which it
 * does not own.
 */
#pragma once
// A CIRCLE entity attached to a node as its diameter mark.

#include "dxf/KelCTLBase.h"
#include "foundation/KelArc.h"

class TklCADStream;
class TklCTLImporter;
class TklCTLNode;

class TklCTLCircle : public TklCTLBase {
 public:
  TklCTLCircle(TklCTLImporter* importer, const TqmCircleRec& circle) : TklCTLBase(importer), circle_(circle) {}

  const TqmCircleRec& Circle() const { return circle_; }
  double Diameter() const { return circle_.Diameter(); }
  TklCTLNode* Node() const { return node_; }
  // Sets this side of the link only; the node itself is not told here.
  void SetNode(TklCTLNode* node) { node_ = node; }
  virtual void Draw(TklCADStream& stream);

 private:
  TqmCircleRec circle_;
  TklCTLNode* node_ = nullptr;
};
