#pragma once
// A parametric definition: a duct design turned into a few named, editable
// values. The definition owns groups, one per part (element groups) and one
// per ordered pair of linked parts (relative groups); each group holds the
// fields a user may edit. The definition is stored as a short text file
// (".p6z", older ".par") beside the design file that holds the geometry
// (".k6p", older ".grp"): the text only chooses the groups and fields and
// may override values.
//
// Groups and fields are addressed from 1. Operations named "failed" return
// true on failure.

#include "foundation/KelLoadError.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"
#include "shapes/KelDialogValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

class DialogGroup;
class DialogType;
class Ductsetyp;
class Partyp;
class TklCADStream;
class TklDimensionEntity;
class TklTextFile;

// Group kinds, as the file names them.
enum class TklDialogGroupKind : std::uint8_t { Element = 2, Relative = 3, Special = 4 };

class DialogField : public TklEventObject {
 public:
  DialogField() = default;

  DialogGroup* GetGroup() const { return group_; }
  void SetGroup(DialogGroup* group) { group_ = group; }
  const TqmDialogValueRec& Value() const { return value_; }
  void SetValue(const TqmDialogValueRec& value) { value_ = value; }
  // Set when a refresh found a new value.
  bool IsChanged() const { return changed_ != 0; }
  void SetChangedFlag(bool on) { changed_ = on ? 1 : 0; }
  // Set when the text file supplied the value.
  bool IsGiven() const { return given_ != 0; }
  void SetGiven(bool on) { given_ = on ? 1 : 0; }

  virtual std::string GetName() const { return {}; }
  virtual int GetKind() const { return 0; }
  virtual void SetKind(int /*kind*/) {}
  // The value read again from the part or pair.
  virtual void ReadValue() {}
  // Whether the kind does not apply to the part, or the part's match links
  // fix it; the base applies to nothing.
  virtual bool IsHidden() { return true; }
  virtual bool IsLocked() { return true; }
  // Writes the value into the part and carries the linked parts along;
  // ApplyAndMatch also matches the design again.
  virtual void Apply() {}
  virtual void ApplyAndMatch() {}
  // Records the field's dimension into the stream; none in the base.
  virtual TklDimensionEntity* DrawDimension(TklCADStream& /*stream*/) { return nullptr; }

 private:
  DialogGroup* group_ = nullptr;
  TqmDialogValueRec value_{};
  std::uint8_t changed_ = 0;
  std::uint8_t given_ = 0;
};

// A field of one kind of a kind table.
class DialogKindField : public DialogField {
 public:
  explicit DialogKindField(int kind) : kind_(kind) {}
  int GetKind() const override { return kind_; }
  void SetKind(int kind) override { kind_ = kind; }

 private:
  int kind_;
};

class DialogGroup : public TklEventObject {
 public:
  DialogGroup(DialogType* definition, TklDialogGroupKind kind, Partyp* element1, Partyp* element2);
  ~DialogGroup() override;

  DialogType* GetDefinition() const { return definition_; }
  TklDialogGroupKind GetKind() const { return kind_; }
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  Ductsetyp* GetDesign() const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // From 1; nil outside.
  DialogField* GetField(int i) const;
  // From 1; 0 when absent.
  int FieldIndexOf(const DialogField* field) const;
  // Takes the field over and sets its group; the new index.
  int AddField(std::unique_ptr<DialogField> field);
  void FreeField(int i);
  void FreeFieldObject(const DialogField* field);
  // The first field of the kind; nil when none.
  DialogField* FirstFieldOfKind(int kind) const;
  bool HasFieldOfKind(int kind) const { return FirstFieldOfKind(kind) != nullptr; }

  // Element 1 or 2; nil once the part is gone.
  Partyp* GetElement(int which) const { return which == 2 ? element2_ : element1_; }
  // The element's index in the design, from 1; 0 when it is none.
  int ElementIndex(int which) const;

  // The kinds 1 .. KindCount a group may hold; none in the base.
  virtual int KindCount() const { return 0; }
  // A new field of the kind the name names (outer blanks ignored); nil for
  // an unknown name.
  virtual DialogField* AddFieldByName(const std::string& /*name*/) { return nullptr; }
  virtual DialogField* AddFieldOfKind(int /*kind*/) { return nullptr; }
  DialogField* AddSpareField() { return AddFieldOfKind(0); }
  // Whether the group makes the parts beyond the pair (a, b) of design
  // indexes follow rigidly rather than by translation.
  virtual bool IsAffectedByPair(int /*a*/, int /*b*/) const { return false; }

  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // A new field of the class and kind, appended.
  template <class Field>
  DialogField* AddNewField(int kind) {
    auto field = std::make_unique<Field>(kind);
    DialogField* raw = field.get();
    AddField(std::move(field));
    return raw;
  }

 private:
  DialogType* definition_;
  TklDialogGroupKind kind_;
  Partyp* element1_;
  Partyp* element2_;
  std::vector<std::unique_ptr<DialogField>> fields_;
  std::string caption_;
};

class DialogType : public TklEventObject {
 public:
  // Empty: no design, no groups.
  DialogType();
  // On the design (not owned): every group, with every field that applies.
  explicit DialogType(Ductsetyp* design);
  ~DialogType() override;

  Ductsetyp* GetDesign() const { return design_; }
  // The design the definition loaded, handed to the caller; nil when it
  // works on a design it was given.
  std::unique_ptr<Ductsetyp> TakeDesign();
  void FreeDesign();

  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetDefinitionPath() const { return definitionPath_; }
  const std::string& GetDesignPath() const { return designPath_; }

  int GroupCount() const { return static_cast<int>(groups_.size()); }
  // From 1; nil outside.
  DialogGroup* GetGroup(int i) const;
  int IndexOfGroup(const DialogGroup* group) const;
  int AddGroup(std::unique_ptr<DialogGroup> group);
  void FreeGroup(int i);
  void FreeGroupObject(const DialogGroup* group);
  // Last first.
  void FreeAllGroups();
  // Every group that names the part, or a part that is gone.
  void FreeGroupsOfPart(const Partyp* part);

  // Title empty, paths "NONAME.p6z" and "NONAME.k6p".
  void ResetNames();
  // Also remembered in the setting "Ex_Dialog_Name".
  void SetDefinitionPath(const std::string& path);
  // The design file of a definition file: ".par" pairs with ".grp", any
  // other extension with ".k6p"; failed for an empty path or one without an
  // extension.
  static bool PairDesignPath(const std::string& definition, std::string& design);

  // Loads the definition from the file and its design from the paired file;
  // fails, with why, when either cannot be read: a damaged line is named
  // with its number and where it starts. Groups the file names are offered
  // with exactly the fields it names; given values are written into the
  // design.
  TklResult<> LoadFromFile(const std::string& path);
  // Writes the design file (".k6p") and the definition file: both are
  // written completely before either replaces its old file, so a failed
  // save keeps both old files. A ".par" path is saved as ".p6z" beside the
  // new ".k6p", which is what it pairs with when read again.
  TklResult<> SaveToFiles(const std::string& path);
  // The text of the definition file: the title line, then each group that
  // has fields, after an empty line, as its header and one line per field.
  std::vector<std::string> TextLines() const;
  // Writes TextLines as the file; fails, with the system's reason, when it
  // cannot be written.
  TklResult<> WriteTextFile(const std::string& path);

  // One element group per part, one relative group per ordered linked pair.
  void CreateDefaultGroups();
  // Every field that applies to its part or pair and is not locked.
  void AddApplicableFields();
  // Each field reads its value again; its changed flag is set when it moved.
  void RefreshValues();
  // The values the file gave, written into the design in file order.
  void ApplyGivenValues();

  // The element group of the part index, or nil. The relative groups whose
  // first element is the part index, in group order.
  DialogGroup* FindElementGroup(int index) const;
  void CollectRelativeGroups(int index, std::vector<DialogGroup*>& list) const;
  // Whether a group makes the parts beyond the pair follow rigidly.
  bool IsPairConstrained(int a, int b) const;

 private:
  // The reader's state: 0 while reading goes on; a failed read stops at
  // the status and keeps why in readError_ until the load answers it.
  static constexpr std::int32_t kCannotOpen = -4;
  static constexpr std::int32_t kLineMissing = -16;
  static constexpr std::int32_t kKeywordMissing = -18;

  // Stops the load at the status; the reason is what the load answers.
  TklLoadError Stop(std::int32_t status, TklLoadError reason);
  void ReadTextBody(TklTextFile& file);
  bool ReadLine(TklTextFile& file, std::string& line);
  // False at the end of the file.
  bool ReadGroupHeader(TklTextFile& file);
  bool ReadFieldLine(TklTextFile& file, DialogGroup& group);
  bool ParseElementIndex(const std::string& word, int& index) const;
  // Stops at status -18 for the line just read, which should have held the
  // expected.
  void DamagedLine(const std::string& expected);
  TklResult<> LoadDesign();

  Ductsetyp* design_ = nullptr;
  std::unique_ptr<Ductsetyp> ownedDesign_;
  std::vector<std::unique_ptr<DialogGroup>> groups_;
  std::string title_;
  std::string definitionPath_;
  std::string designPath_;
  std::int32_t status_ = 0;
  TklLoadError readError_{};
  std::string buffered_;
  bool pushedBack_ = false;
  // Where the buffered line starts in the file, and its number from 1.
  std::uint64_t bufferedOffset_ = 0;
  int bufferedLine_ = 0;
  // Reading: the groups by kind and element indexes.
  std::map<std::tuple<int, int, int>, DialogGroup*> readIndex_;
};
