#pragma once
// The import dialog's preview: one part per line entity of the drawing,
// which draws the duct part made for the line when there is one, else the
// centre line with its circles, else the plain line. The parts own nothing
// they show; the entity belongs to the import's data source.

#include "model/KestAssembly.h"
#include "model/KestPart.h"

#include <memory>

class TklCTLDuctLine;
class TklCTLDuctLineEntity;
class TklCTLImporter;
class TklDXFDuctImporter;

class TklDXFImportPart : public Partyp {
 public:
  explicit TklDXFImportPart(TklDXFDuctImporter* importer = nullptr) : importer_(importer) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<TklDXFImportPart>(importer_); }

  TklDXFDuctImporter* DuctImporter() const { return importer_; }
  // The importer's centre-line importer; none without one.
  virtual TklCTLImporter* CTLImporter() const;

 private:
  TklDXFDuctImporter* importer_;
};

class TklDXFImportLinePart : public TklDXFImportPart {
 public:
  TklDXFImportLinePart(TklDXFDuctImporter* importer, TklCTLDuctLineEntity* entity)
      : TklDXFImportPart(importer), entity_(entity) {}
  std::unique_ptr<Partyp> Create() const override {
    return std::make_unique<TklDXFImportLinePart>(DuctImporter(), entity_);
  }

  TklCTLDuctLineEntity* Entity() const { return entity_; }
  // The duct part of the entity's centre line; none when none.
  virtual Partyp* DuctPart() const;
  virtual TklCTLDuctLine* CentreLine() const;
  // The centre line (with its circles) while no part was made for it, else
  // the plain line; then the part.
  void DrawRepresentation(TklCADStream& stream) override;

 private:
  TklCTLDuctLineEntity* entity_;
};

// The preview design.
class TklDXFImportAssembly : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<TklDXFImportAssembly>(); }
};
