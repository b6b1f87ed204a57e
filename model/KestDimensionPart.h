#pragma once
// Dimensioned parts and designs: parts whose parameters are shown as
// editable dimensions and written to part reports. A part either draws and
// watches dimension entities itself (an edit comes back as DimensionEdited
// with the tag it was watched with) or owns groups of dimension objects (an
// edit comes back through the group as DimensionChanged). A dimension design
// draws its own dimension entities; a dimension design part shows such a
// design as one part of another design.

#include "model/KestAssembly.h"
#include "model/KestTransformedPart.h"

#include <memory>
#include <string>

class DimensionAssemblytyp;
class DimensionGrouptyp;
class Dimensiontyp;
class TklCollection;
class TklDimensionEntity;

// A part's report: the line "Object: " + name one level deeper than the
// caller's, then every dimension its representation draws, each a line
// prefix + label + ": " + value, one level deeper again.
void WriteDimensionReport(Partyp& part, const std::string& prefix, TklStream& writer);

class DimensionPartyp : public TransformedPartyp {
 public:
  DimensionPartyp();
  // Frees every group.
  ~DimensionPartyp() override;

  std::unique_ptr<Partyp> Create() const override;

  // Takes the group over and hears its edits.
  virtual void AddDimensionGroup(std::unique_ptr<DimensionGrouptyp> group);
  // Hands the group back, no longer heard.
  virtual std::unique_ptr<DimensionGrouptyp> RemoveDimensionGroup(DimensionGrouptyp* group);
  // From 0; nil outside.
  virtual DimensionGrouptyp* GetDimensionGroup(int index) const;
  int DimensionGroupCount() const;
  virtual bool HasDimensionGroup(const DimensionGrouptyp* group) const;
  // Hook: a dimension of a group was edited; nothing in the base.
  virtual void DimensionChanged(DimensionGrouptyp* /*group*/, Dimensiontyp* /*dimension*/) {}
  // Every group in order.
  virtual void DrawDimensions(TklCADStream& stream);
  // Hook: a watched entity with a name was edited; the tag says which
  // parameter it shows. Nothing in the base.
  virtual void DimensionEdited(TklDimensionEntity* /*entity*/, const std::string& /*name*/, TklEventObject* /*tag*/) {}
  // Edits of the entity reach DimensionEdited; the tag becomes its owner.
  virtual void WatchDimensionEntity(TklDimensionEntity* entity, TklEventObject* tag);
  virtual void OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args);
  virtual void OnDimensionSignal(TklEventObject* sender, TklSIGArgs* args);

  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  // The source drawn straight into the stream, without the matrix.
  void Draw(TklCADStream& stream) override;
  // The transformed drawing, then the dimensions straight into the stream.
  void DrawRepresentation(TklCADStream& stream) override;
  // Passed to the source; false without one.
  bool ShowSelectedRepresentation() override;
  bool ShowRequestedRepresentation() override;

  // Module start-up: the texts of dimensioned parts and designs and the
  // setting "Regenerate Upate".
  static void Start();
  static void Stop();
  static TklText* ObjectText();
  static TklText* DesignText();
  static TklText* DescriptionText();

 private:
  std::unique_ptr<TklCollection> groups_;
};

class DimensionAssemblytyp : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;

  // One pattern part for the whole design; none in the base.
  virtual std::unique_ptr<Partyp> CreatePatternPart() const { return nullptr; }
  virtual void WatchDimensionEntity(TklDimensionEntity* entity, TklEventObject* tag);
  // Hook; nothing in the base.
  virtual void DimensionEdited(TklDimensionEntity* /*entity*/, const std::string& /*name*/, TklEventObject* /*tag*/) {}
  // The design's geometry, its display drawing and its dimension entities;
  // nothing in the base.
  virtual void DrawContent(TklCADStream& /*stream*/) {}
  virtual void DrawForDisplay(TklCADStream& /*stream*/) {}
  virtual void DrawDimensions(TklCADStream& /*stream*/) {}
  virtual void OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args);

  // The "Design" line, the description line when there is one, then every
  // part's report.
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  std::string GetDescription() const override { return description_; }
  void SetDescription(const std::string& text) override { description_ = text; }

 private:
  std::string description_;
};

class DimensionAssemblyPartyp : public TransformedPartyp {
 public:
  // The design is not owned; the part forgets it when it is destroyed.
  explicit DimensionAssemblyPartyp(DimensionAssemblytyp* design = nullptr);
  ~DimensionAssemblyPartyp() override;

  std::unique_ptr<Partyp> Create() const override;
  DimensionAssemblytyp* GetDesign() const { return design_; }
  std::string GetName() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }
  // The design's content and dimensions, straight into the stream.
  void DrawRepresentation(TklCADStream& stream) override;
  void Draw(TklCADStream& stream) override;
  std::unique_ptr<Partyp> CreatePatternPart() const override;
  void AddPatternPartsTo(Assemblytyp& design) override;
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  DimensionAssemblytyp* design_;
  std::string name_;
};
