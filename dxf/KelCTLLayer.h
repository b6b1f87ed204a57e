#pragma once
// A drawing layer as the centre-line graph sees it: its diameter and the
// layers it matches.

#include "dxf/KelCTLBase.h"

#include <string>
#include <vector>

class TklCTLImporter;
class TklENTLayer;

class TklCTLLayer : public TklCTLBase {
 public:
  TklCTLLayer(TklCTLImporter* importer, TklENTLayer* entLayer) : TklCTLBase(importer), entLayer_(entLayer) {}

  TklENTLayer* EntLayer() const { return entLayer_; }
  bool IsLocal() const { return local_; }

  virtual std::string GetName() const;
  virtual void SetLocal(bool local) { local_ = local; }
  // 0 without an importer; the own diameter when local; else the importer's
  // default, which is copied into the own diameter.
  virtual double GetDiameter();
  virtual void SetDiameter(double diameter) { diameter_ = diameter; }
  virtual void ResetLocal();
  virtual int MatchCount() const;
  virtual TklCTLLayer* MatchLayer(int index) const;
  virtual bool HasMatchLayer(const TklCTLLayer* layer) const;
  virtual void RemoveMatchLayer(TklCTLLayer* layer);
  virtual void AddMatchLayer(TklCTLLayer* layer);

 private:
  TklENTLayer* entLayer_;
  bool local_ = false;
  double diameter_ = 0;
  std::vector<TklCTLLayer*> matchLayers_;
};
