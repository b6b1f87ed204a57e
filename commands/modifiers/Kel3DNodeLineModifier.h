#pragma once
// A line modifier with node magnets: a node on the line catches the point
// when the mouse passes over it (or lands exactly on it) within the
// sticking proximity, and holds it until the mouse moves farther away.

#include "commands/modifiers/Kel3DLineModifier.h"
#include "foundation/KelCollection.h"

#include <memory>

class TklLineNode;

class Tkl3DNodeLineModifier : public Tkl3DLineModifier {
 public:
  Tkl3DNodeLineModifier(const TqmPointRec& start, const TqmPointRec& end, bool clampStart, bool clampEnd);
  ~Tkl3DNodeLineModifier() override;

  // The modifier owns its nodes.
  virtual void AddNode(std::unique_ptr<TklLineNode> node);
  // 0-based.
  virtual TklLineNode* GetNode(int index) const;
  virtual int NodeCount() const;
  virtual void AddDistanceNodeFromStart(double distance);
  virtual void AddDistanceNodeFromEnd(double distance);
  virtual void AddRatioNodeFromStart(double ratio);
  virtual void AddRatioNodeFromEnd(double ratio);

  void ModifyPoint(TklView* view, TqmPointRec& point) override;

  TklLineNode* StuckNode() const { return stuck_; }

  // "Node Magnets Enabled" and "Node Magnet Sticking Proximity".
  static void RegisterSettings();
  static void ForgetSettings();
  static bool MagnetsEnabled();
  static int StickingProximity();

  // Lets parts of the design model create these modifiers along their axes.
  static void RegisterAsNodeLineModifier();
  static void UnregisterAsNodeLineModifier();

 private:
  std::unique_ptr<TklCollection> nodes_;
  TklLineNode* stuck_ = nullptr;
  bool hasPrevious_ = false;
  TqmPointRec previous_;
};
