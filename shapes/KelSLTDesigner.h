#pragma once
// Slotted designers: parameter objects whose named, typed parameters
// (slots) are edited as dimensions, and which draw a shape, its surface and
// its flat pattern, directly or through drawers that repeat the designer
// several times. A designer is shared by reference count and frees itself
// when the last holder releases it.

#include "drawing/KelCADStream.h"
#include "model/KelSlot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklRadialsManager;
class TklSLTDesignerDrawer;

class TklSLTDesigner : public TklSlottedObject {
 public:
  explicit TklSLTDesigner(std::string name = std::string());
  ~TklSLTDesigner() override;

  const std::string& Name() const { return name_; }
  int RefCount() const { return refCount_; }

  // Where instance Index of a repeated designer lies; the identity here.
  virtual TqmMatrixRec PlacementMatrix(int index) const;
  virtual void AddRef();
  // The count falls; the designer frees itself when it reaches 0.
  virtual void Release();

  // Take the drawer over.
  virtual void AddDrawer(std::unique_ptr<TklSLTDesignerDrawer> drawer);
  virtual TklSLTDesignerDrawer* Drawer(int index) const;
  virtual int DrawerCount() const { return static_cast<int>(drawers_.size()); }
  virtual void AddPatternDrawer(std::unique_ptr<TklSLTDesignerDrawer> drawer);
  virtual TklSLTDesignerDrawer* PatternDrawer(int index) const;
  virtual int PatternDrawerCount() const { return static_cast<int>(patternDrawers_.size()); }

  // One instance's drawing; nothing here.
  virtual void DrawShape(TklCADStream& /*stream*/) {}
  virtual void DrawSurface(TklCADStream& /*stream*/) {}
  virtual void DrawPattern(TklCADStream& /*stream*/) {}
  // Through every drawer (every pattern drawer for the patterns), or the
  // designer's own drawing when it has none.
  virtual void DrawAll(TklCADStream& stream);
  virtual void DrawAllSurfaces(TklCADStream& stream);
  virtual void DrawAllPatterns(TklCADStream& stream);

 private:
  using DrawOf = void (TklSLTDesigner::*)(TklCADStream&);
  void DrawThrough(const std::vector<std::unique_ptr<TklSLTDesignerDrawer>>& drawers, TklCADStream& stream,
                   DrawOf draw);

  std::string name_;
  int refCount_ = 0;
  std::vector<std::unique_ptr<TklSLTDesignerDrawer>> drawers_;
  std::vector<std::unique_ptr<TklSLTDesignerDrawer>> patternDrawers_;
};

// A designer drawn through the radial-line kernel; each kind supplies its
// lines. Every drawing builds a fresh manager and frees it afterwards.
class TklSLTRadialDesigner : public TklSLTDesigner {
 public:
  using TklSLTDesigner::TklSLTDesigner;

  virtual std::unique_ptr<TklRadialsManager> BuildManager() const;
  // Nothing here.
  virtual void GenerateLines(TklRadialsManager& /*manager*/) const {}

  // The outline, the surface, and the developed outline.
  void DrawShape(TklCADStream& stream) override;
  void DrawSurface(TklCADStream& stream) override;
  void DrawPattern(TklCADStream& stream) override;
};

// Draws a designer once: a fixed one, or the one a provider gives.
class TklSLTDesignerDrawer : public TklEventObject {
 public:
  using Provider = std::function<TklSLTDesigner*(int index)>;
  using Visit = std::function<void(void* target, TklSLTDesigner* designer, int index)>;

  explicit TklSLTDesignerDrawer(TklSLTDesigner* designer) : designer_(designer) {}
  explicit TklSLTDesignerDrawer(Provider provider) : provider_(std::move(provider)) {}

  // The fixed designer, else the provider's; nil without either.
  virtual TklSLTDesigner* GetDesigner(int index) const;
  // The draw method once with the stream.
  virtual void Draw(TklCADStream& stream, const TklDrawMethod& draw);
  // The visit once, for instance 0.
  virtual void ForEach(void* target, const Visit& visit);

 private:
  TklSLTDesigner* designer_ = nullptr;
  Provider provider_;
};

// Draws a designer as many times as an integer slot says, each instance
// through the designer's placement matrix.
class TklSLTMultipleDesignerDrawer : public TklSLTDesignerDrawer {
 public:
  // The slot is not owned.
  TklSLTMultipleDesignerDrawer(TklIntegerSlot* countSlot, Provider provider)
      : TklSLTDesignerDrawer(std::move(provider)), countSlot_(countSlot) {}

  virtual int Count() const;
  void Draw(TklCADStream& stream, const TklDrawMethod& draw) override;
  void ForEach(void* target, const Visit& visit) override;

 private:
  TklIntegerSlot* countSlot_;
};
