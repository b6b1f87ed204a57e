#pragma once
// The DXF reader: reads a text DXF drawing as code/value pairs and offers
// each pair to its triggers, one per entity kind, which read and keep the
// LINE and CIRCLE entities of the ENTITIES section layer by layer, and the
// 3D polylines (POLYLINE with the 3D flag, LWPOLYLINE) as a line per
// segment. Lengths are converted from the unit the header declares
// ($INSUNITS) into the design's; without one they are taken as they are.
//
// The reader takes files from other programs: a bad entity is dropped and
// the read goes on; a line that is not a group code ends the read there.
// Every drop is kept (entity, line, reason) for the user to see; nothing is
// dropped silently.

#include "dxf/KelDXFCode.h"
#include "dxf/KelDXFDrawingUnits.h"
#include "dxf/KelDXFEntityTally.h"
#include "dxf/KelENTDataSource.h"
#include "foundation/KelFileReader.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklCADStream;
class TklDXFImporter;
class TklDXFLineReader;
class TklText;

// Makes the line entity of a LINE; the DXF duct import makes a subclass
// that carries its per-line settings.
using TklDXFLineEntityFactory = std::function<std::unique_ptr<TklENTLineEntity>(const TqmLineRec&, TklENTLayer*)>;

// Told the file size and reading positions; may cancel the read.
class TklDXFProgressReceiver : public TklProgressReceiver {
 public:
  virtual bool IsCancelled() const { return false; }
  virtual void BeginRead() {}
  virtual void EndRead() {}
};

// One entity the reader did not keep, or the place where the read stopped.
struct TklDXFDroppedRec {
  // "LINE" or "CIRCLE"; empty where the read itself stopped.
  std::string Entity;
  // 1-based: the entity's first line, or the line where the read stopped.
  std::int64_t Line = 0;
  std::string Reason;
};

// The keyed texts of the reader's reasons.
class TklDXFTexts {
 public:
  static void Start();
  // The text layer frees its texts when it stops: the defaults serve again.
  static void Stop();
  static std::string MissingGroup(std::int32_t code);
  static std::string NotANumber(std::int32_t code);
  static std::string OutOfRange(std::int32_t code);
  static std::string EndsInside();
  static std::string CutShort();
  static std::string ZeroExtrusion();
  static std::string RadiusNotPositive();
  static std::string NotAGroupCode();
  static std::string EndsAfterCode();
  static std::string LineTooLong();
  // Of the centre-line graph, with the place as "x, y, z".
  static std::string TooManyLinesMeet(const std::string& place);
  // Of the centre-line graph, with the line's ends as "x, y, z".
  static std::string TooManyLinesCross(const std::string& from, const std::string& to);
  static std::string CrowdedDrawing(const std::string& from, const std::string& to);
  // Of the duct import: no line on the selected layers, lines there but
  // every one of length 0, and the entities that were not read, as
  // "NAME count, ...".
  static std::string NoCentreLines();
  static std::string OnlyZeroLength();
  static std::string NotRead(const std::string& counts);
  // What a drawing without centre lines holds: no entity at all; lines
  // only on layers not selected, named "A, B"; entities too damaged to
  // read, counted.
  static std::string NoEntities();
  static std::string LinesNotSelected(const std::string& layers);
  static std::string Damaged(std::int64_t count);
  // The import's error report: an entity not kept, at its file line; a
  // line of length 0 and an end joined to nothing, at their places.
  static std::string DroppedAt(std::int64_t line, const std::string& what);
  static std::string ZeroLength(const std::string& layer, const std::string& place);
  static std::string Unconnected(const std::string& layer, const std::string& place);
  // The import dialog's line on the drawing's unit: declared and converted
  // into the design's unit, or not declared and taken as the design's.
  static std::string UnitsConverted(const std::string& drawing, const std::string& design);
  static std::string UnitsAssumed(const std::string& design);
};

// Recognises the start of one entity kind and reads that entity.
class TklDXFTrigger {
 public:
  TklDXFTrigger(TklDXFImporter* importer, TklDXFCode code) : importer_(importer), code_(std::move(code)) {}
  TklDXFTrigger(const TklDXFTrigger&) = delete;
  TklDXFTrigger& operator=(const TklDXFTrigger&) = delete;
  virtual ~TklDXFTrigger() = default;

  virtual TklENTDataSource* DataSource() const;
  // Called after every pair.
  virtual void Reset() {}
  virtual void Draw(TklCADStream& /*stream*/) {}
  // The same code and exactly the same value.
  virtual bool Matches(const TklDXFCode& code);
  virtual bool ReadEntity() { return false; }

  TklDXFImporter* Importer() const { return importer_; }
  const TklDXFCode& Code() const { return code_; }

 private:
  TklDXFImporter* importer_;
  TklDXFCode code_;
};

// The part the LINE and CIRCLE triggers share: the entity's pair list, the
// flag that the ENTITIES section has begun, and the checked reading of the
// groups an entity needs. A failed check keeps the drop with the importer.
class TklDXFEntityTrigger : public TklDXFTrigger {
 public:
  TklDXFEntityTrigger(TklDXFImporter* importer, const std::string& entityName);

  void Reset() override { data_.Clear(); }
  // Only after the group-2 value "ENTITIES", which sets the flag.
  bool Matches(const TklDXFCode& code) override;
  virtual void AddEntity(std::unique_ptr<TklENTEntity> entity);

  bool InEntities() const { return inEntities_; }
  const std::string& LayerName() const { return layerName_; }
  TklDXFData& Data() { return data_; }

 protected:
  // Reads the entity's pairs up to the next code 0; false, dropped, when the
  // entity is cut short.
  bool ReadPairs();
  // The layer group, kept as the layer name.
  bool RequireLayer();
  bool RequireFloat(std::int32_t code, double& value);
  // Absent: true and Present false; present, it must convert.
  bool OptionalFloat(std::int32_t code, double& value, bool& present);
  void Drop(const std::string& reason);
  // The drawing's coordinates in the design's unit; false, dropped as out
  // of range (the code given), when a result is not a finite number.
  bool ScaleToDesign(std::int32_t code, double& x, double& y, double& z);

 private:
  TklDXFData data_;
  bool inEntities_ = false;
  std::string layerName_;
  std::int64_t entityLine_ = 0;
};

class TklDXFImporter : public TklEventObject {
 public:
  // The factory may be empty (plain line entities), the receiver none.
  TklDXFImporter(std::string fileName, TklDXFLineEntityFactory lineFactory = {},
                 TklDXFProgressReceiver* progress = nullptr);
  ~TklDXFImporter() override;

  virtual bool IsCancelled() const;
  // Offers every pair to every trigger in order until the pairs run out, a
  // line is not a group code, the drawing's EOF pair comes or the read is
  // cancelled.
  virtual bool Parse();
  virtual void Finish() {}
  virtual void ResetEntityLinks();
  virtual void BeginProgress();
  virtual void EndProgress();
  // False at the end of the file or at a line that is not a group code.
  virtual bool ReadPair(TklDXFCode& code);
  // Opens, parses and closes the file. The reason when the file cannot be
  // opened (CannotOpen) or a read fails part way (Described, the reader's
  // words); what was read before stays.
  virtual TklResult<> Execute();
  virtual TklDXFTrigger* AddTrigger(std::unique_ptr<TklDXFTrigger> trigger);
  virtual int TriggerCount() const;
  virtual TklDXFTrigger* Trigger(int index) const;

  const std::string& FileName() const { return fileName_; }
  TklENTDataSource* DataSource() const { return dataSource_.get(); }
  // The open line reader while Execute runs; none otherwise.
  TklDXFLineReader* Reader() const { return reader_.get(); }
  // The 1-based line of the code of the pair the triggers are offered.
  std::int64_t PairLine() const { return pairLine_; }

  void AddDropped(TklDXFDroppedRec dropped);
  const std::vector<TklDXFDroppedRec>& Dropped() const { return dropped_; }
  // The other entities of the ENTITIES section, by name, with those of the
  // reader's kinds it could not take (a 2D or curved polyline).
  const TklDXFEntityTally& OtherEntities() const { return otherEntities_; }
  void LeaveOut(const std::string& entity) { otherEntities_.Add(entity); }
  // The unit the header declared, and design units per drawing unit (1
  // without one): taken when the header is read, in the design's unit of
  // that moment.
  const TklDXFDrawingUnits& Units() const { return units_; }
  double Scale() const { return scale_; }
  // "Drawing units: in, converted to mm" or "Drawing units not given:
  // taken as mm".
  std::string UnitsText() const;

 private:
  std::string fileName_;
  TklDXFProgressReceiver* progress_;
  std::unique_ptr<TklDXFLineReader> reader_;
  std::vector<std::unique_ptr<TklDXFTrigger>> triggers_;
  std::unique_ptr<TklENTDataSource> dataSource_;
  std::vector<TklDXFDroppedRec> dropped_;
  TklDXFEntityTally otherEntities_;
  TklDXFDrawingUnits units_;
  double scale_ = 1.0;
  std::int64_t pairLine_ = 0;
  // A pair's lines that do not lie whole in the reader's bank are read here.
  std::string lineScratch_;
  bool ended_ = false;
};
