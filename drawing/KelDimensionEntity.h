#pragma once
// Dimension entities: entities of the display list that carry a named value
// of a part or design. The measured kinds draw a dimension line with arrow
// heads; the others have no drawing of their own. Each exposes its value
// holder as its value attribute, and a property made for it (the dimension
// editor's row) is linked to it both ways. When the user finishes editing
// that property the dimension announces the edit and releases itself: the
// listener takes the new value and records a new display list.
//
// The mouse action that edits a dimension through a grip belongs to the
// command layer: the line and arc kinds ask the maker that layer registers
// when it starts (none before: no action).

#include "drawing/KelEntity.h"
#include "foundation/KelPrimitive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklCADStream;
class TklEntities;
class TklProperty;

class TklDimensionEntity : public TklEntity {
 public:
  // A dimension that is too short for its arrows between its ends when
  // ShortFactor times its length is below the stream's size factor; its
  // line then runs (1 + ExtensionFactor) size factors past both ends.
  static constexpr double ShortFactor = 0.3;
  static constexpr double ExtensionFactor = 0.4;

  // Every dimension has its value attribute, also one made by the virtual
  // constructor, so a clone carries its own.
  TklDimensionEntity();
  explicit TklDimensionEntity(std::string name);
  ~TklDimensionEntity() override;
  ARCLUME_ENTITY_CLASS(TklDimensionEntity)

  // The value holder; none in the base.
  virtual TqmPrimitive* ValuePrimitive() { return nullptr; }
  // Typed dimensions copy the value of a holder of their kind, propagate the
  // value attribute and signal the change; nothing for none.
  virtual void SetValueFrom(TqmPrimitive* holder) { (void)holder; }
  virtual std::string GetName() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  // An arrow head at the tip, pointing along the direction (against it when
  // reversed), as large as the stream's size factor.
  virtual void DrawArrowHead(TklCADStream& stream, const TqmPointRec& tip, const TqmVectorRec& direction,
                             bool reversed);
  virtual void ClearChoices();
  virtual bool HasEditGrips() const { return false; }
  // The mouse action that edits the dimension through the grip, owned by
  // the caller; none in the base.
  virtual std::unique_ptr<TklEventObject> CreateGripAction(TklEntity* grip) {
    (void)grip;
    return nullptr;
  }
  // Adds the dimension's grips to the group; none in the base.
  virtual void AddEditGrips(TklEntities& group) { (void)group; }
  // Appends a choice text; answers its index.
  virtual int AddChoice(const std::string& text);
  int ChoiceCount() const { return choices_ ? static_cast<int>(choices_->size()) : 0; }
  const std::string& Choice(int index) const { return choices_->at(static_cast<std::size_t>(index)); }
  // The grip's hits reach GripMoved; the grip's owner becomes the tag.
  virtual void ConnectGrip(TklEntity* grip, TklEventObject* tag);
  // Handler of a grip's hit signal: the grip is the first argument.
  virtual void GripMoved(TklEventObject* sender, TklSIGArgs* args);
  // Signal [dimension]: the value changed.
  virtual void SignalValueChanged(TklSIGArgs* callerArgs = nullptr);
  // Signal [dimension, grip]: a grip of the dimension was hit.
  virtual void SignalGripMoved(TklSIGArgs* args);
  // A new property linked to the dimension, freed with it; none in the base.
  virtual TklProperty* CreateProperty() { return nullptr; }
  // The property's tag becomes the dimension; the property is freed with the
  // dimension, and its changed signal (an edit finished) reaches NotifyEdited.
  virtual void ConnectProperty(TklProperty* property);
  // ConnectProperty, then the two value attributes bound both ways.
  virtual void LinkProperty(TklProperty* property);
  // Signal [dimension]: the user edited the dimension.
  virtual void SignalEdited(TklSIGArgs* callerArgs = nullptr);
  // SignalEdited, then the dimension releases itself (and so its property).
  virtual void NotifyEdited(TklEventObject* sender, TklSIGArgs* args);

  TklAttributeSpec* ValueAttribute() const { return valueAttribute_; }
  // Copies the name; the kinds copy their values.
  void Assign(const TklEntity& source) override;

 private:
  // The virtual operations are not yet the final class's own while the base
  // constructor runs, so the attribute calls them through these.
  TklObject* AttributeValue() { return ValuePrimitive(); }
  void AttributeSetValue(TklObject* value) { SetValueFrom(dynamic_cast<TqmPrimitive*>(value)); }

  std::string name_;
  std::unique_ptr<std::vector<std::string>> choices_;
  TklAttributeSpec* valueAttribute_;
};
