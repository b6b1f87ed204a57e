#pragma once
// Named dimension objects and the groups that hold them. A part owns groups
// of dimensions (the parametric designs build them); each dimension writes
// its entity into a stream, and an edit of that entity comes back through
// the dimension and its group to the part.
//
// A dimension or group is not freed when the entity it drew announces its
// release: the entities are remade at every drawing, and the part still
// draws its dimensions after an edit. The entity's release is reported as a
// change of the dimension.

#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class Assemblytyp;
class Partyp;
class TklCADStream;
class TklCollection;
class TklDimensionEntity;
class DimensionGrouptyp;

class Dimensiontyp : public TklEventObject {
 public:
  Dimensiontyp(std::string name, DimensionGrouptyp* group, std::int32_t valueIndex);

  virtual std::string GetName() const { return name_; }
  virtual DimensionGrouptyp* GetGroup() const { return group_; }
  std::int32_t ValueIndex() const { return valueIndex_; }
  // The subclass writes its dimension and answers the entity the stream
  // gives back; none in the base.
  virtual TklDimensionEntity* DimensionEntity(TklCADStream& stream);
  // Writes the entity and, when the stream records one, becomes its owner
  // and hears its edits.
  virtual void DrawTo(TklCADStream& stream);
  // Prefix + class name + "[" + name + "]" on the current transcript.
  virtual void Dump(const std::string& prefix);
  using TklEventObject::Dump;
  // Signal [entity, dimension]: the entity's value was edited.
  virtual void SignalEdited(TklSIGArgs* args);
  virtual void OnEntityEdited(TklEventObject* sender, TklSIGArgs* args);
  // The entity is going: reported as a change of the dimension.
  virtual void OnEntityReleased(TklEventObject* sender, TklSIGArgs* args);

 private:
  std::string name_;
  DimensionGrouptyp* group_;
  std::int32_t valueIndex_;
};

class DimensionGrouptyp : public TklEventObject {
 public:
  // A new group of the class with its dimensions built: BuildDimensions runs
  // once the group is whole, so a subclass's own override is the one called.
  template <class Group = DimensionGrouptyp, class... Args>
  static std::unique_ptr<Group> Create(Assemblytyp* design, Partyp* part, Args&&... args) {
    auto group = std::make_unique<Group>(design, part, std::forward<Args>(args)...);
    group->BuildDimensions();
    return group;
  }
  DimensionGrouptyp(Assemblytyp* design, Partyp* part);
  // Frees every dimension.
  ~DimensionGrouptyp() override;

  virtual std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // Bit 0: the dimensions are drawn loose, not in a named group.
  virtual bool HasOption(int bit) const;
  virtual void SetOption(int bit, bool on);
  // The subclass makes its dimensions here; nothing in the base.
  virtual void BuildDimensions() {}
  // Takes the dimension over and hears its signals.
  virtual void AddDimension(Dimensiontyp* dimension);
  // Hands the dimension back, no longer heard.
  virtual std::unique_ptr<Dimensiontyp> RemoveDimension(Dimensiontyp* dimension);
  virtual Partyp* GetPart() const { return part_; }
  Assemblytyp* GetDesign() const { return design_; }
  virtual int DimensionCount() const;
  // From 0; nil outside.
  virtual Dimensiontyp* GetDimension(int index) const;
  virtual bool HasDimension(const Dimensiontyp* dimension) const;
  virtual void DrawAllDimensions(TklCADStream& stream);
  // Inside a dimension group named after this group, closed also on failure.
  virtual void DrawNamedDimension(TklCADStream& stream);
  virtual void Draw(TklCADStream& stream);

  // Signal [dimension].
  virtual void SignalDimensionDestroyed(TklSIGArgs* args);
  // Signal [dimension].
  virtual void SignalDimensionChanged(TklSIGArgs* args);
  // Signal [entity, dimension, group].
  virtual void SignalDimensionEdited(TklSIGArgs* args);
  // The group entity is going; the group stays with its part.
  virtual void OnGroupEntityReleased(TklEventObject* sender, TklSIGArgs* args);
  virtual void OnDimensionDestroyedSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void OnDimensionChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void OnDimensionEdited(TklEventObject* sender, TklSIGArgs* args);

 private:
  void DisconnectDimension(Dimensiontyp* dimension);

  Assemblytyp* design_;
  Partyp* part_;
  std::unique_ptr<TklCollection> dimensions_;
  std::string name_;
  std::uint32_t options_ = 0;
};
