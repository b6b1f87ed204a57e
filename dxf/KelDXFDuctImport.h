#pragma once
// The DXF duct import: a centre-line drawing becomes a duct design of one
// straight or tapered round part per centre line, the parts linked where
// their lines meet, their end diameters taken from the default, the layer,
// the line itself or the circles drawn on it, and, when asked, match
// records set between neighbouring parts and the automatic match run.
//
// The importer supplies the callbacks of the centre-line graph, owns the
// design while it is built and hands it to its caller. It reaches the
// import dialog only through the layer selector registered at start-up;
// without one every layer is imported.
//
// A weld started by the last generation runs on after the importer is
// freed: it uses nothing of the importer, which only forgets it when it
// ends.

#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelENTDataSource.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

class DuctPartyp;
class Ductsetyp;
class Partyp;
class TklCADStream;
class TklCTLDuctLine;
class TklDesignEntitySource;
class TklDuctWeldThreadManager;
class TklDXFDuctImporter;
class TklDXFImporter;

// What the import of a drawing made: its design, or nothing because the
// user cancelled the dialog, which leaves nothing to tell.
struct TklDXFImported {
  std::unique_ptr<Ductsetyp> Design;
  bool Cancelled = false;
};

// The line entity of a duct import, with its own settings that replace the
// importer's while it is local.
class TklCTLDuctLineEntity : public TklENTLineEntity {
 public:
  TklCTLDuctLineEntity(const TqmLineRec& line, TklENTLayer* layer, TklDXFDuctImporter* importer)
      : TklENTLineEntity(line, layer), importer_(importer) {}

  TklDXFDuctImporter* DuctImporter() const { return importer_; }
  bool IsLocal() const { return local_; }
  bool CanRingMatch() const { return canRingMatch_; }
  void SetCanRingMatch(bool value) { canRingMatch_ = value; }

  // Its importer's centre-line importer; none when there is none.
  virtual TklCTLImporter* CTLImporter() const;
  // The centre line made from it, and that line's part; none when none.
  virtual TklCTLDuctLine* DuctCentreLine() const;
  virtual DuctPartyp* DuctPart() const;
  virtual void SetLocal(bool local) { local_ = local; }
  // While not local, each getter first takes the importer's value.
  virtual double GetDiameter();
  virtual void SetDiameter(double diameter) { diameter_ = diameter; }
  virtual bool GetUseCircles();
  virtual void SetUseCircles(bool value) { useCircles_ = value; }
  // 1 Grow, 2 Taper.
  virtual std::uint8_t GetMatchType();
  virtual void SetMatchType(std::uint8_t type) { matchType_ = type; }

 private:
  TklDXFDuctImporter* importer_;
  bool local_ = false;
  double diameter_ = 0;
  bool useCircles_ = true;
  bool canRingMatch_ = false;
  std::uint8_t matchType_ = 1;
};

// A centre line of a duct import.
class TklCTLDuctLine : public TklCTLLine {
 public:
  TklCTLDuctLine(TklCTLImporter* importer, TklCTLLayer* layer, TklENTLineEntity* entity,
                 TklDXFDuctImporter* ductImporter)
      : TklCTLLine(importer, layer, entity), ductImporter_(ductImporter) {}

  TklDXFDuctImporter* DuctImporter() const { return ductImporter_; }
  TklCTLImporter* CTLImporter() const { return Importer(); }
  // The entity as a duct line entity; none for a plain one.
  TklCTLDuctLineEntity* DuctEntity() const;
  // The part made for it; none for a line of length 0 or while parts are
  // not generated.
  DuctPartyp* DuctPart() const;

 private:
  TklDXFDuctImporter* ductImporter_;
};

// Shows the import dialog over the importer; true when it closed with OK.
using TklDXFLayerSelector = std::function<bool(TklDXFDuctImporter&)>;
// Fills the empty data source of an import with line and circle entities.
// The importer's centre-line importer exists when it is called.
using TklDXFImportProcedure = std::function<void(TklDXFDuctImporter&, TklENTDataSource&)>;

class TklDXFDuctImporter : public TklEventObject {
 public:
  // Section changes of matching: 0 acts as Grow.
  static constexpr std::uint8_t kGrow = 1;
  static constexpr std::uint8_t kTaper = 2;

  TklDXFDuctImporter();
  // Forgets a running weld, which goes on; frees the graph, the reader and
  // a design not handed over.
  ~TklDXFDuctImporter() override;

  // The import dialog registers its selector at start-up; none selects
  // every layer.
  static void SetLayerSelector(TklDXFLayerSelector selector);
  static const TklDXFLayerSelector& LayerSelector();

  TklCTLImporter* CTLImporter() const { return ctl_.get(); }
  Ductsetyp* Design() const { return design_.get(); }
  TklDesignEntitySource* PreviewManager() const { return previewManager_; }
  // The import dialog's manager: regenerated after each generation; its
  // progress shows a weld's steps.
  void SetPreviewManager(TklDesignEntitySource* manager);
  // The reader of the file while it is imported; none otherwise.
  TklDXFImporter* Reader() const { return reader_.get(); }

  bool GetCut() const { return cut_; }
  virtual void SetCut(bool value) { cut_ = value; }
  virtual void SetGenerate(bool value);
  virtual bool GetGenerate() const;
  bool GetAutoGenerate() const { return autoGenerate_; }
  virtual void SetAutoGenerate(bool value) { autoGenerate_ = value; }
  bool GetShowErrors() const { return showErrors_; }
  virtual void SetShowErrors(bool value) { showErrors_ = value; }
  // Its own flag or the graph options' changed flag.
  virtual bool NeedsGenerate() const;
  virtual void SetNeedsGenerate(bool value);
  virtual std::uint8_t GetMatchType() const { return matchType_; }
  virtual void SetMatchType(std::uint8_t type) { matchType_ = type; }

  // The graph's callbacks and factories.
  virtual std::unique_ptr<TklCTLLine> CreateDuctLine(TklCTLLayer* layer, TklENTLineEntity* entity);
  virtual bool OnLineCreated(TklCTLLine* line);
  virtual bool OnNodeCreated(TklCTLNode* node);
  virtual bool OnEndEndJoin(TklCTLEndNode* a, TklCTLEndNode* b);
  virtual bool OnEndMidJoin(TklCTLEndNode* end, TklCTLMidNode* mid);
  virtual bool OnMidMidJoin(TklCTLMidNode* a, TklCTLMidNode* b);
  // The registered selector, or every layer.
  virtual bool SelectLayers(TklCTLImporter* importer);
  virtual std::unique_ptr<TklENTLineEntity> CreateDuctLineEntity(const TqmLineRec& line, TklENTLayer* layer);

  // Matching: every line is done once, circle-defined lines first, then one
  // line a pass by the rules in order (held between two done lines, from a
  // circled end, next to a done line, any line). Each rule's first line in
  // line order is found through queues of the lines that pass it, which
  // change only when a neighbour is done, so the whole match costs in
  // proportion to the lines and their contacts.
  virtual bool MatchFromEnds(TklCTLLine* line);
  virtual void MatchBetweenTwo(TklCTLNode* f, TklCTLNode* h, TklCTLNode* k, TklCTLNode* g);
  virtual void MatchToOne(TklCTLNode* node, TklCTLNode* neighbour);
  virtual void MatchToNeighbour(TklCTLNode* node, TklCTLNode* neighbour, std::uint8_t type);
  virtual void MarkDone(TklCTLLine* line);
  virtual bool IsDone(const TklCTLLine* line) const;
  virtual bool TryMatchBetween(TklCTLLine* line);
  virtual bool TryMatchFromCircledEnd(TklCTLLine* line);
  virtual bool TryMatchToNeighbour(TklCTLLine* line);
  virtual void MarkCircleDefined();
  virtual bool MatchNextBetween();
  virtual bool MatchNextFromCircledEnd();
  virtual bool MatchNextToNeighbour();
  virtual bool MatchNextAny();
  virtual void MatchAll();
  // The lines in the order they were done.
  int DoneCount() const { return static_cast<int>(doneLines_.size()); }
  TklCTLLine* DoneLine(int index) const { return doneLines_.at(static_cast<std::size_t>(index)); }

  // Empties the done list, deletes every part and clears the graph.
  virtual void Reset();
  virtual int LineCount() const;
  virtual TklCTLDuctLine* Line(int index) const;

  // The design, or Cancelled when the dialog was; the reason (Described,
  // the Message) when the selected layers hold no line, or only lines of
  // length 0 while parts are generated, and the reader's reason when the
  // file cannot be read.
  virtual TklResult<TklDXFImported> ImportFromFile(const std::filesystem::path& fileName);
  virtual std::unique_ptr<Ductsetyp> ImportFromProcedure(const TklDXFImportProcedure& procedure);
  // Builds the design again from the graph; false when the selected layers
  // hold no line. Lines there of length 0 only still answer true, with
  // the message.
  virtual bool GenerateDesign();
  // Why the last import or generation made nothing: no centre line on the
  // selected layers, and what the drawing holds instead (no entity at all,
  // lines on layers not selected, entities too damaged to read, entities
  // not read); or every line there of length 0 while parts are generated.
  // Empty after a generation that made a part, and after a cancelled
  // dialog.
  const std::string& Message() const { return message_; }

  // What the last generation could not use, for "Show Errors": the
  // entities the reader did not keep, with their file lines and reasons;
  // the places where the graph refused to join; the lines of length 0; the
  // ends joined to nothing.
  std::vector<std::string> ErrorReport() const;

  // A weld of the design on a worker thread, which uses nothing of the
  // importer; none without a design.
  virtual void StartWeld();
  // The running weld; none once it has ended.
  TklDuctWeldThreadManager* WeldManager() const { return weldManager_; }
  // The object itself when it is a duct part; else none.
  static DuctPartyp* DuctPartOf(Partyp& object);
  // The part made for the line; none when none.
  static DuctPartyp* LinePart(const TklCTLLine* line);

  virtual void DrawEntities(TklCADStream& stream);
  virtual void DrawDesign(TklCADStream& stream);

  // An importer over the file, what it answers, the importer freed.
  static TklResult<TklDXFImported> ImportFile(const std::filesystem::path& fileName);
  static std::unique_ptr<Ductsetyp> ImportProcedure(const TklDXFImportProcedure& procedure);
  // The same over the lines the procedure adds, answered as ImportFromFile
  // answers: the design, Cancelled, or why nothing was made (Described, the
  // Message), whose subject is Source.
  static TklResult<TklDXFImported> ImportGenerated(const TklDXFImportProcedure& procedure, const std::string& source);

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklCTLCallbacks Callbacks();
  // The graph over the data source, with the callbacks.
  void MakeGraph(TklENTDataSource* source);
  // Runs the graph; true when it found a line.
  bool RunGraph();
  // The design handed over after the last generation, the importer's
  // reference cleared.
  std::unique_ptr<Ductsetyp> HandOver();
  // False, with the message, when generation made no part because every
  // line is of length 0.
  bool MadeParts();
  // Frees the graph and forgets the done lines.
  void DropGraph();
  // The message when the selected layers hold no line, with what the
  // drawing holds instead.
  void NoLinesFound();
  // The names of the layers not selected that hold lines, in layer order.
  std::string LayersLeftOutWithLines() const;
  void ForgetWeld();
  // Links the link nodes of two graph nodes unless their parts are linked.
  bool Join(TklCTLNode* a, TklCTLNode* b);
  // Writes the line's match record; false when it has no part.
  bool WriteMatch(TklCTLLine* line, TklCTLNode* first, TklCTLNode* second, std::uint8_t sectionChange);
  int PartIndexOf(const TklCTLLine* line) const;

  // The rules' tests without their matching: what a rule would use.
  bool ProbeBetween(const TklCTLLine* line, TklCTLNode*& f, TklCTLNode*& g, TklCTLNode*& h, TklCTLNode*& k) const;
  bool ProbeFromCircledEnd(const TklCTLLine* line, TklCTLNode*& own, TklCTLNode*& neighbour) const;
  bool ProbeToNeighbour(const TklCTLLine* line, TklCTLNode*& own, TklCTLNode*& neighbour) const;
  // The first other node of the node's connection whose line is done.
  TklCTLNode* FirstDoneNeighbour(const TklCTLNode* node) const;
  // Puts the line in the queue of every rule it passes now.
  void QueueLine(TklCTLLine* line);
  // After a line is done: its neighbours may pass a rule now.
  void QueueNeighbours(const TklCTLLine* line);
  bool MatchNextQueued(int rule);

  std::unique_ptr<Ductsetyp> design_;
  std::unique_ptr<TklDXFImporter> reader_;
  std::unique_ptr<TklENTDataSource> source_;
  std::unique_ptr<TklCTLImporter> ctl_;
  TklDesignEntitySource* previewManager_ = nullptr;
  // The preview manager as an observable object, known when it goes.
  TklEventObject* previewObject_ = nullptr;
  TklDuctWeldThreadManager* weldManager_ = nullptr;
  std::vector<TklCTLLine*> doneLines_;
  std::vector<bool> done_;
  // The lines that pass each rule, least index first; a line done since
  // it was queued is passed over.
  using LineQueue = std::priority_queue<int, std::vector<int>, std::greater<>>;
  LineQueue queues_[3];
  std::vector<std::uint8_t> queued_;
  std::vector<int> seen_;
  int nextAny_ = 0;
  bool matching_ = false;
  bool cut_ = false;
  bool autoGenerate_ = true;
  bool showErrors_ = false;
  bool needsGenerate_ = true;
  bool selectionCancelled_ = false;
  std::uint8_t matchType_ = 0;
  std::string message_;
};
