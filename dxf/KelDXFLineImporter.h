#pragma once
// The LINE trigger of the DXF reader: start (10, 20, 30), end (11, 21, 31)
// and layer (8), in world coordinates, scaled into the design's unit.

#include "dxf/KelDXFImport.h"

class TklDXFLineTrigger : public TklDXFEntityTrigger {
 public:
  TklDXFLineTrigger(TklDXFImporter* importer, TklDXFLineEntityFactory factory = {});

  // The factory's entity when there is a factory, else a plain line entity.
  virtual std::unique_ptr<TklENTLineEntity> CreateEntity(const TqmLineRec& line, TklENTLayer* layer);
  // Every line entity of the data source, from its start to its end.
  void Draw(TklCADStream& stream) override;
  bool ReadEntity() override;

 private:
  TklDXFLineEntityFactory factory_;
};
