#pragma once
// Special parts and designs. A special part keeps a definition design (not
// owned) and on demand replaces its generated design, which it owns, by a
// fresh clone of the definition; a subclass then shapes the clone from its
// own parameters. Drawing, representations and pattern parts of a special
// part are those of its generated design. A special design holds one
// special part and answers design-class questions through it.

#include "model/KestDimensionPart.h"

#include <memory>
#include <string>
#include <typeinfo>

class SpecialPartyp : public DimensionPartyp {
 public:
  SpecialPartyp();
  ~SpecialPartyp() override;

  std::unique_ptr<Partyp> Create() const override;

  virtual Assemblytyp* GetDefinition() const { return definition_; }
  // The definition is watched, not owned; setting it regenerates at once.
  virtual void SetDefinition(Assemblytyp* definition);
  // The generated design; the definition itself while PassDefinition runs.
  virtual Assemblytyp* GetGenerated() const { return passing_ ? passing_ : generated_.get(); }
  // False without a definition. Otherwise the generated design becomes a
  // new clone of the definition, shaped by GeneratedChanged, and the
  // regenerated signal fires.
  virtual bool Regenerate();
  // Where a subclass shapes a newly generated design; nothing in the base.
  virtual void GeneratedChanged(Assemblytyp& /*generated*/) {}
  virtual void ShowGeneratedSelected();
  virtual void ShowGeneratedRequested();
  // Shapes the definition itself in place; nothing generated remains. False
  // without a definition.
  virtual bool PassDefinition();
  virtual bool HasDefinition() const { return definition_ != nullptr; }
  virtual bool MatchesDesignClass(const std::type_info& /*cls*/) const { return false; }
  virtual std::unique_ptr<Assemblytyp> CreateDesignOfClass(const std::type_info& /*cls*/) const { return nullptr; }
  // Signal [part]: the generated design was replaced.
  virtual void SignalRegenerated(TklSIGArgs* callerArgs = nullptr);

  // The generated design's parts recorded into the stream.
  void Draw(TklCADStream& stream) override;
  // The generated design's representations, then the dimensions.
  void DrawRepresentation(TklCADStream& stream) override;
  // A subclass draws its parameters; nothing in the base.
  void DrawDimensions(TklCADStream& /*stream*/) override {}
  // Regenerates, whatever was edited.
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;
  bool ShowSelectedRepresentation() override;
  bool ShowRequestedRepresentation() override;
  void AddPatternPartsTo(Assemblytyp& design) override;
  bool IsValid() const override { return true; }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  Assemblytyp* definition_ = nullptr;
  std::unique_ptr<Assemblytyp> generated_;
  Assemblytyp* passing_ = nullptr;
};

class SpecialAssemblytyp : public DimensionAssemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;

  // The first part that is a special part; nil when none is.
  virtual SpecialPartyp* FirstSpecialPart() const;
  // Receives each line after the first of a design text file; the base
  // ignores it.
  virtual int ReadDesignLine(const std::string& /*line*/) { return 0; }

  bool MatchesDesignClass(const std::type_info& cls) const override;
  std::unique_ptr<Assemblytyp> CreateDesignOfClass() const override;
  bool IsValid() const override { return true; }
};
