#pragma once
// The parametric design: a duct design (the inner design, which holds the
// geometry) with a parametric definition (which names the editable values).
// For each inner part it holds one wrapper part that draws the inner part
// with its dimensions; each definition group becomes a dimension group of
// the wrapper of its first element, each field a dimension through which the
// user edits the value. The design is stored as the definition's pair of
// files.

#include "foundation/KelResult.h"
#include "model/KestDimension.h"
#include "model/KestDimensionPart.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class DialogField;
class DialogGroup;
class DialogType;
class Ductsetyp;
class DuctPartyp;
class ParameterDuctAssemblytyp;
class ParameterDuctyp;
class DuctDimensionGrouptyp;

// One field shown as a dimension.
class DuctDimensiontyp : public Dimensiontyp {
 public:
  DuctDimensiontyp(DuctDimensionGrouptyp* group, DialogField* field);
  ~DuctDimensiontyp() override;

  std::string GetName() const override;
  TklDimensionEntity* DimensionEntity(TklCADStream& stream) override;
  // The edited value goes into the field, which writes it into the inner
  // design and matches it again.
  void OnEntityEdited(TklEventObject* sender, TklSIGArgs* args) override;
  DialogField* GetField() const { return field_; }
  DuctDimensionGrouptyp* GetDuctGroup() const;
  // The field is gone: the dimension goes with it.
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  DialogField* field_;
};

// One definition group shown as a group of dimensions.
class DuctDimensionGrouptyp : public DimensionGrouptyp {
 public:
  DuctDimensionGrouptyp(Assemblytyp* design, Partyp* part, DialogGroup* group);
  ~DuctDimensionGrouptyp() override;

  // One dimension per field, in field order.
  void BuildDimensions() override;
  // The definition group's caption.
  std::string GetName() const override;
  DialogGroup* GetDialogGroup() const { return group_; }
  // The inner part index is one of the group's elements.
  bool RefersToPart(int innerIndex) const;
  // The definition group, no longer watched: for an owner that frees both.
  DialogGroup* ForgetDialogGroup();
  // The definition group is gone: so is this group.
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  DialogGroup* group_;
};

class ParameterDuctyp : public Partyp {
 public:
  // The wrapper of the inner part, with the dimension groups of the element
  // group and of the relative groups given.
  ParameterDuctyp(ParameterDuctAssemblytyp* design, DuctPartyp* inner, DialogGroup* element,
                  const std::vector<DialogGroup*>& relatives);
  // The other wrappers drop the groups that refer to this one, its
  // definition groups go, and its inner part is freed with it.
  ~ParameterDuctyp() override;

  DuctPartyp* GetDuctPart() const { return inner_; }
  ParameterDuctAssemblytyp* GetParametricDesign() const { return design_; }
  // The inner part's index in the inner design, from 1; 0 when gone.
  int InnerPartIndex() const;
  DuctDimensionGrouptyp* GetElementDimensionGroup() const;
  int RelativeDimensionGroupCount() const;
  const std::vector<DuctDimensionGrouptyp*>& DimensionGroups() const { return groups_; }
  bool HasDimensionGroup(const DimensionGrouptyp* group) const;

  // Leaves its design without touching the inner part.
  void Release();
  // Relative groups that refer to the inner part index go, with their
  // definition groups.
  void RemoveGroupsOfPart(int innerIndex);
  // Groups without dimensions go, with their definition groups.
  void DropEmptyGroups();

  std::string GetName() const override;
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  // The inner part's drawing; its representation with the dimensions.
  void Draw(TklCADStream& stream) override;
  void DrawRepresentation(TklCADStream& stream) override;
  void DrawDimensions(TklCADStream& stream);
  bool ShowSelectedRepresentation() override;
  bool ShowRequestedRepresentation() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void OnDuctPartChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  void AddGroup(DialogGroup* group);
  void DetachInner();
  // The groups go; with Definition their definition groups go too. The
  // wrapper frees them itself, so this also works while it is destroyed and
  // hears no signal.
  void FreeGroups(bool definitionToo);
  void FreeGroupAt(std::size_t i, bool definitionToo);

  ParameterDuctAssemblytyp* design_;
  DuctPartyp* inner_;
  // Owned: each group is freed by this wrapper or goes by itself when its
  // definition group goes.
  std::vector<DuctDimensionGrouptyp*> groups_;
};

class ParameterDuctAssemblytyp : public DimensionAssemblytyp {
 public:
  // No inner design, no definition.
  ParameterDuctAssemblytyp();
  // On the duct design, with a definition offering every field that applies.
  explicit ParameterDuctAssemblytyp(std::unique_ptr<Ductsetyp> design);
  ~ParameterDuctAssemblytyp() override;

  std::unique_ptr<Assemblytyp> CreateEmpty() const override;
  std::string GetDesignTypeName() const override { return "Parametric"; }

  Ductsetyp* GetDuctDesign() const { return inner_.get(); }
  DialogType* GetDefinition() const { return definition_.get(); }
  // From 1.
  ParameterDuctyp* GetParametricPart(int i) const;

  // Replaces the definition and the inner design by those of the file: when
  // they cannot be loaded, nothing changes and the reason says why.
  TklResult<> LoadDefinition(const std::string& path);
  // The design file and the definition file, both or neither; the reason
  // when neither was written.
  TklResult<> SaveToFiles(const std::string& path);
  // A new parametric design from the file, or why it cannot be loaded.
  static TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> LoadFromDefinitionFile(const std::string& path);

  // A new definition of the inner design, and its wrappers.
  void BuildFromDuctDesign();
  // The wrappers made again for the inner design's parts, keeping the
  // definition.
  void RebuildParametricParts();
  void ClearParametricParts();
  // Every wrapper drops the relative groups that refer to the part.
  void ApplyToParametricParts(int innerIndex);
  // Every wrapper drops its empty groups.
  void UpdateParametricParts();
  // An inner part went: the definition's groups that name it go, and with
  // them their dimension groups.
  void InnerPartGone(const Partyp* part);
  // The user deleted the dimension's row: its field leaves the definition,
  // and its group when that was the last.
  void DeleteDimension(Dimensiontyp* dimension);
  void DeleteField(DialogField* field);

  void ShowRepresentationOfAll(int r) override;
  // The inner design is scaled; the wrappers follow it.
  void ScaleAllAbout(const TqmPointRec& point, double factor) override;
  std::string GetDescription() const override;
  void WriteReport(const std::string& prefix, TklStream& writer) const override;
  void OnDuctDesignChanged(TklEventObject* sender, TklSIGArgs* args);

  // Module start-up: the report's keyed texts.
  static void StartModule();
  static void StopModule();

 private:
  void SetDuctDesign(std::unique_ptr<Ductsetyp> design);
  // The wrappers of the inner parts from the index on.
  void AddWrappers(int from = 1);

  std::unique_ptr<Ductsetyp> inner_;
  std::unique_ptr<DialogType> definition_;
};
