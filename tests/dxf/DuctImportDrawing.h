#pragma once
// Centre-line drawings for the duct import's tests, put into the import's
// data source by a procedure, and the import dialog's stand-in.

#include "dxf/KelDXFDuctImport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

inline TqmPointRec DuctPoint(double x, double y, double z = 0) { return TqmPointRec{}.Make(x, y, z); }

// Lines and circles in the order they are added.
class DuctImportDrawing {
 public:
  // Local diameter 0 leaves the line to the importer's diameters.
  DuctImportDrawing& Line(const TqmPointRec& a, const TqmPointRec& b, const std::string& layer = "Ducts",
                          double localDiameter = 0) {
    steps_.push_back([=](TklDXFDuctImporter& importer, TklENTDataSource& source) {
      auto entity = importer.CreateDuctLineEntity(TqmLineRec{}.MakeFromPoints(a, b), source.LayerNamed(layer));
      if (localDiameter > 0) {
        auto* duct = static_cast<TklCTLDuctLineEntity*>(entity.get());
        duct->SetLocal(true);
        duct->SetDiameter(localDiameter);
      }
      source.AddEntity(std::move(entity));
    });
    return *this;
  }
  // A circle of the diameter about the axis (x, y or z), centred at the point.
  DuctImportDrawing& Circle(const TqmPointRec& centre, char axis, double diameter, const std::string& layer = "Ducts") {
    steps_.push_back([=](TklDXFDuctImporter&, TklENTDataSource& source) {
      const TqmVectorRec x = axis == 'x' ? YAxisVector : axis == 'y' ? ZAxisVector : XAxisVector;
      const TqmVectorRec y = axis == 'x' ? ZAxisVector : axis == 'y' ? XAxisVector : YAxisVector;
      source.AddEntity(std::make_unique<TklENTCircleEntity>(TqmCircleRec{}.MakeFromFrame(centre, x, y, diameter / 2),
                                                            source.LayerNamed(layer)));
    });
    return *this;
  }
  TklDXFImportProcedure Procedure() const {
    return [steps = steps_](TklDXFDuctImporter& importer, TklENTDataSource& source) {
      for (const auto& step : steps) step(importer, source);
    };
  }

 private:
  std::vector<TklDXFImportProcedure> steps_;
};

// The dialog's part while a test runs: sets the options and answers OK or
// Cancel; every layer stays selected.
class DuctImportDialogScope {
 public:
  explicit DuctImportDialogScope(std::function<bool(TklDXFDuctImporter&)> choose) {
    TklDXFDuctImporter::SetLayerSelector([choose = std::move(choose)](TklDXFDuctImporter& importer) {
      importer.CTLImporter()->SelectAllLayers();
      return choose(importer);
    });
  }
  ~DuctImportDialogScope() { TklDXFDuctImporter::SetLayerSelector({}); }
  DuctImportDialogScope(const DuctImportDialogScope&) = delete;
  DuctImportDialogScope& operator=(const DuctImportDialogScope&) = delete;
};
