/*
 * Turns the lines of a DXF file, or lines added by a procedure, into a duct design with one part
 * per usable centre line. An import creates the empty design first, then the graph over a data
 * source; the graph calls back into the importer, which makes a part for each line, finds the
 * part's link nodes for the graph's nodes and links parts where nodes join. The graph runs once to
 * choose layers and find lines, then the generation clears the design and builds it again, with
 * matching, preview and weld as the options ask. The message carries the outcome between these
 * steps: a failed import with an empty message counts as cancelled. The graph holds raw pointers
 * to the data source, so it is dropped before the source or the reader.
 */
#include "dxf/KelDXFDuctImport.h"

#include "dxf/KelCTLElementPool.h"
#include "dxf/KelCTLKeptTables.h"
#include "dxf/KelDXFImport.h"
#include "engine/KelDesignEntitySource.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestDuct.h"
#include "foundation/KelException.h"

#include <cmath>
#include <unordered_set>

namespace {

// A function-local static is built on the first call, so a selector can be registered during
// start-up whatever the order in which other statics are initialised.
TklDXFLayerSelector& RegisteredSelector() {
  static TklDXFLayerSelector selector;
  return selector;
}

TqmXYZArray DuctImportXYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

}  // namespace

// Null for a null line, for a line without a generated object and for one whose object is of
// another type, so callers need just one test.
DuctPartyp* TklDXFDuctImporter::LinePart(const TklCTLLine* line) {
  return line ? dynamic_cast<DuctPartyp*>(line->Generated()) : nullptr;
}

// Line entity ----------------------------------------------------------------------

TklCTLImporter* TklCTLDuctLineEntity::CTLImporter() const { return importer_ ? importer_->CTLImporter() : nullptr; }

TklCTLDuctLine* TklCTLDuctLineEntity::DuctCentreLine() const { return dynamic_cast<TklCTLDuctLine*>(CentreLine()); }

DuctPartyp* TklCTLDuctLineEntity::DuctPart() const {
  const TklCTLDuctLine* line = DuctCentreLine();
  return line ? line->DuctPart() : nullptr;
}

// The inherited value is stored, not merely returned. A diameter set while the entity is not local
// is therefore replaced at the next read, as long as there is a graph, and an entity made local
// starts from the value last read.
double TklCTLDuctLineEntity::GetDiameter() {
  if (!local_) {
    if (const TklCTLImporter* ctl = CTLImporter()) diameter_ = ctl->GetDefaultDiameter();
  }
  return diameter_;
}

bool TklCTLDuctLineEntity::GetUseCircles() {
  if (!local_) {
    if (const TklCTLImporter* ctl = CTLImporter()) useCircles_ = ctl->GetUseCircles();
  }
  return useCircles_;
}

// Unlike the diameter and the circles flag, the match type is inherited from the duct importer
// itself, so it needs no graph.
std::uint8_t TklCTLDuctLineEntity::GetMatchType() {
  if (!local_ && importer_) matchType_ = importer_->GetMatchType();
  return matchType_;
}

// Centre line ----------------------------------------------------------------------

TklCTLDuctLineEntity* TklCTLDuctLine::DuctEntity() const { return dynamic_cast<TklCTLDuctLineEntity*>(Entity()); }

DuctPartyp* TklCTLDuctLine::DuctPart() const { return TklDXFDuctImporter::LinePart(this); }

// Importer -------------------------------------------------------------------------

TklDXFDuctImporter::TklDXFDuctImporter() = default;

// Observer registrations go first: a weld or a preview manager that lives longer would otherwise
// notify a freed importer.
TklDXFDuctImporter::~TklDXFDuctImporter() {
  ForgetWeld();
  if (previewObject_) previewObject_->RemoveDestroyObserver(this);
  // The graph reads the data source, and the entities point at the graph.
  DropGraph();
  reader_.reset();
  source_.reset();
  design_.reset();
  // A large drawing's graph leaves its emptied chunks and tables kept for
  // the next build; once the import is over they go back to the system, so
  // the program holds no memory for an import that may never come.
  TklCTLElementPool::Trim();
  TklCTLKeptTables::Trim();
}

void TklDXFDuctImporter::SetLayerSelector(TklDXFLayerSelector selector) { RegisteredSelector() = std::move(selector); }

const TklDXFLayerSelector& TklDXFDuctImporter::LayerSelector() { return RegisteredSelector(); }

void TklDXFDuctImporter::SetPreviewManager(TklDesignEntitySource* manager) {
  // Setting the same manager again changes nothing, which keeps the importer registered once; for
  // another one the old registration is removed before the new one is added.
  if (manager == previewManager_) return;
  if (previewObject_) previewObject_->RemoveDestroyObserver(this);
  previewManager_ = manager;
  previewObject_ = manager ? manager->SourceObject() : nullptr;
  if (previewObject_) previewObject_->AddDestroyObserver(this);
}

// The object is recognised by its address alone. Clearing the pointers here keeps ForgetWeld,
// SetPreviewManager and the destructor from calling an object that is gone.
void TklDXFDuctImporter::ObjectDestroyed(TklEventObject* object) {
  if (object == weldManager_) weldManager_ = nullptr;
  if (object == previewObject_) {
    previewManager_ = nullptr;
    previewObject_ = nullptr;
  }
  TklEventObject::ObjectDestroyed(object);
}

// The option lives in the graph, so setting it before MakeGraph or after DropGraph has no effect,
// and GetGenerate then answers false.
void TklDXFDuctImporter::SetGenerate(bool value) {
  if (ctl_) ctl_->SetGenerate(value);
}

bool TklDXFDuctImporter::GetGenerate() const { return ctl_ && ctl_->GetGenerate(); }

bool TklDXFDuctImporter::NeedsGenerate() const { return needsGenerate_ || (ctl_ && ctl_->IsChanged()); }

void TklDXFDuctImporter::SetNeedsGenerate(bool value) {
  // Both flags are written because NeedsGenerate answers true while either one is set.
  needsGenerate_ = value;
  if (ctl_) ctl_->SetChanged(value);
}

// Callbacks ------------------------------------------------------------------------

TklCTLCallbacks TklDXFDuctImporter::Callbacks() {
  // The lambdas hold a plain pointer to the importer, so the graph must not be used after it. They
  // call virtual methods, so an override in a derived importer takes effect.
  TklCTLCallbacks callbacks;
  callbacks.SelectLayers = [this](TklCTLImporter* importer) { return SelectLayers(importer); };
  callbacks.LinkMidMid = [this](TklCTLMidNode* a, TklCTLMidNode* b) { return OnMidMidJoin(a, b); };
  callbacks.LinkEndMid = [this](TklCTLEndNode* end, TklCTLMidNode* mid) { return OnEndMidJoin(end, mid); };
  callbacks.LinkEndEnd = [this](TklCTLEndNode* a, TklCTLEndNode* b) { return OnEndEndJoin(a, b); };
  callbacks.NodeCreated = [this](TklCTLNode* node) { return OnNodeCreated(node); };
  callbacks.LineCreated = [this](TklCTLLine* line) { return OnLineCreated(line); };
  callbacks.LineFactory = [this](TklCTLImporter*, TklCTLLayer* layer, TklENTLineEntity* entity) {
    return CreateDuctLine(layer, entity);
  };
  callbacks.LineEntityFactory = [this](const TqmLineRec& line, TklENTLayer* layer) {
    return CreateDuctLineEntity(line, layer);
  };
  return callbacks;
}

std::unique_ptr<TklCTLLine> TklDXFDuctImporter::CreateDuctLine(TklCTLLayer* layer, TklENTLineEntity* entity) {
  // The graph pointer is read when a line is made, not when the callbacks are built, since at that
  // time ctl_ is not yet assigned.
  return std::make_unique<TklCTLDuctLine>(ctl_.get(), layer, entity, this);
}

std::unique_ptr<TklENTLineEntity> TklDXFDuctImporter::CreateDuctLineEntity(const TqmLineRec& line,
                                                                           TklENTLayer* layer) {
  return std::make_unique<TklCTLDuctLineEntity>(line, layer, this);
}

bool TklDXFDuctImporter::SelectLayers(TklCTLImporter* importer) {
  const TklDXFLayerSelector& selector = LayerSelector();
  if (selector) {
    // The flag is how RunGraph tells a cancelled dialog from a drawing without lines: after a
    // cancel it writes no message.
    selectionCancelled_ = !selector(*this);
    return !selectionCancelled_;
  }
  if (importer) importer->SelectAllLayers();
  return true;
}

// Makes the part of one line. The most local diameter wins: with a default of 100, a local layer
// of 150 and a local entity of 200, both ends start at 200; without the entity's own setting they
// start at 150. A false answer leaves the line without a part, which LinePart then reports as
// null.
bool TklDXFDuctImporter::OnLineCreated(TklCTLLine* line) {
  if (!design_ || !ctl_) return false;
  const TqmLineRec record = line->GetLine();
  // The tolerance matches the one in MadeParts and ErrorReport; all three must agree, or a line
  // could lack a part without being reported as having no length.
  if (std::abs(record.Length) <= 1e-9 || !GetGenerate()) return false;
  auto part = DuctPartyp::CreateDefault();
  part->SetEndPoint(0, DuctImportXYZ(record.StartPoint()));
  part->SetEndPoint(1, DuctImportXYZ(record.EndPoint()));
  double diameter = ctl_->GetDefaultDiameter();
  if (TklCTLLayer* layer = line->Layer(); layer && layer->IsLocal()) diameter = layer->GetDiameter();
  auto* entity = dynamic_cast<TklCTLDuctLineEntity*>(line->Entity());
  if (entity && entity->IsLocal()) diameter = entity->GetDiameter();
  double d1 = diameter;
  double d2 = diameter;
  // Both ends hold the chosen diameter before the circles are asked; two different results give a
  // tapered part.
  if (ctl_->GetUseCircles()) line->GetDiameters(d1, d2);
  part->SetDiameter(0, d1);
  part->SetDiameter(1, d2);
  part->SetRoundSection();
  // The address is taken before the move, which leaves the smart pointer empty; the design owns
  // the part from then on and the line merely refers to it.
  DuctPartyp* made = part.get();
  if (design_->AddPartAndSignal(std::move(part)) == 0) return false;
  line->SetGenerated(made);
  return true;
}

// Records which link node of the part stands for a graph node, which Join later reads. A line
// without a part is no error, so the graph goes on.
bool TklDXFDuctImporter::OnNodeCreated(TklCTLNode* node) {
  DuctPartyp* part = LinePart(node->Line());
  if (!part) return true;
  if (const auto* end = dynamic_cast<const TklCTLEndNode*>(node)) {
    // Graph ends count from 0 and part nodes from 1: end 0 is node 1, the other end is node 2.
    node->SetGenerated(part->GetNode(end->EndIndex() == 0 ? 1 : 2));
  } else if (node->Connection()) {
    LinkNodetyp* linkNode = nullptr;
    // A node along the line has no fixed number, so it is looked up by its position, and only if
    // something connects there.
    part->NodeAtPoint(node->Position(), linkNode);
    node->SetGenerated(linkNode);
  }
  return true;
}

// Answers true in every case, also when a node or part is missing and nothing is linked. Two parts
// that are linked already are not linked again, so lines that meet at more than one place get one
// link.
bool TklDXFDuctImporter::Join(TklCTLNode* a, TklCTLNode* b) {
  auto* nodeA = dynamic_cast<LinkNodetyp*>(a->Generated());
  auto* nodeB = dynamic_cast<LinkNodetyp*>(b->Generated());
  DuctPartyp* partA = LinePart(a->Line());
  DuctPartyp* partB = LinePart(b->Line());
  if (!nodeA || !nodeB || !partA || !partB || !design_) return true;
  // The parts are known: linking through them spares the search of the
  // design for the nodes' owners, which would make an import quadratic.
  if (!design_->ArePartIndexesLinked(design_->IndexOfPart(partA), design_->IndexOfPart(partB))) {
    (void)design_->LinkPartObjects(partA, nodeA, partB, nodeB);
  }
  return true;
}

bool TklDXFDuctImporter::OnEndEndJoin(TklCTLEndNode* a, TklCTLEndNode* b) { return Join(a, b); }

bool TklDXFDuctImporter::OnEndMidJoin(TklCTLEndNode* end, TklCTLMidNode* mid) { return Join(end, mid); }

bool TklDXFDuctImporter::OnMidMidJoin(TklCTLMidNode* a, TklCTLMidNode* b) {
  // Stricter than the other joins: where two lines cross and either has no part, the join is
  // refused instead of being accepted without a link.
  if (!LinePart(a->Line()) || !LinePart(b->Line())) return false;
  return Join(a, b);
}

// Generation -----------------------------------------------------------------------

void TklDXFDuctImporter::Reset() {
  // The done list holds raw pointers to the graph's lines, so it is emptied before the graph is
  // cleared.
  doneLines_.clear();
  done_.clear();
  if (design_) design_->DeleteAll();
  if (ctl_) ctl_->Clear();
}

int TklDXFDuctImporter::LineCount() const { return ctl_ ? ctl_->LineCount() : 0; }

TklCTLDuctLine* TklDXFDuctImporter::Line(int index) const {
  if (!ctl_) throw EklListIndexError(index);
  return dynamic_cast<TklCTLDuctLine*>(ctl_->Line(index));
}

// Needs the graph and, for a file, the reader still in place, so it must run before they are
// dropped.
void TklDXFDuctImporter::NoLinesFound() {
  message_ = TklDXFTexts::NoCentreLines();
  const TklENTDataSource* source = ctl_ ? ctl_->DataSource() : nullptr;
  const bool nothingRead = !source || source->EntityCount() == 0;
  const bool otherEntities = reader_ && !reader_->OtherEntities().IsEmpty();
  std::int64_t damaged = 0;
  const TklDXFDroppedRec* stop = nullptr;
  // Stands in for the reader's list when lines come from a procedure. The pointer stop is used
  // after the loop, so the list walked has to outlive it.
  static const std::vector<TklDXFDroppedRec> noneDropped;
  for (const TklDXFDroppedRec& dropped : reader_ ? reader_->Dropped() : noneDropped) {
    // A record without an entity name tells where reading stopped; only the first such place is
    // kept, while named ones are counted.
    if (!dropped.Entity.empty()) {
      ++damaged;
    } else if (!stop) {
      stop = &dropped;
    }
  }
  // What the drawing holds that the selected layers did not give: nothing
  // at all, lines on layers left out, entities too damaged to read, the
  // place where the read stopped, and entities of kinds that are not read.
  if (nothingRead && !otherEntities && damaged == 0 && !stop) message_ += "\n" + TklDXFTexts::NoEntities();
  const std::string leftOut = LayersLeftOutWithLines();
  if (!leftOut.empty()) message_ += "\n" + TklDXFTexts::LinesNotSelected(leftOut);
  if (damaged > 0) message_ += "\n" + TklDXFTexts::Damaged(damaged);
  if (stop) message_ += "\n" + TklDXFTexts::DroppedAt(stop->Line, stop->Reason);
  if (otherEntities) message_ += "\n" + TklDXFTexts::NotRead(reader_->OtherEntities().Text());
}

// Two passes: the set finds the layers that hold lines, the second walk gives the names in layer
// order, which the unordered set cannot. With lines on A and C and only A selected, the result is
// "C".
std::string TklDXFDuctImporter::LayersLeftOutWithLines() const {
  const TklENTDataSource* source = ctl_ ? ctl_->DataSource() : nullptr;
  if (!source) return {};
  std::unordered_set<const TklENTLayer*> holdLines;
  for (int i = 0; i < source->EntityCount(); ++i) {
    TklENTEntity* entity = source->Entity(i);
    if (entity->AsLine() && entity->Layer()) holdLines.insert(entity->Layer());
  }
  std::string names;
  for (int i = 0; i < source->LayerCount(); ++i) {
    const TklENTLayer* layer = source->Layer(i);
    if (!holdLines.contains(layer) || ctl_->IsDXFLayerSelected(layer)) continue;
    if (!names.empty()) names += ", ";
    names += layer->Name();
  }
  return names;
}

// Can be called again while the graph exists, for instance after an option changed. Rebuilding
// comes first because matching works on the new lines, and the weld comes last because it works on
// the finished design.
bool TklDXFDuctImporter::GenerateDesign() {
  if (!ctl_) return false;
  Reset();
  message_.clear();
  if (!ctl_->Rebuild()) {
    NoLinesFound();
    return false;
  }
  if (ctl_->GetMatch()) MatchAll();
  if (design_) design_->ShowAllSelectedRepresentations();
  if (previewManager_) previewManager_->RegenerateSource();
  if (ctl_->GetMatch() && design_) design_->AutoMatch();
  if (cut_) StartWeld();
  // The preview says at once why it shows no part.
  (void)MadeParts();
  return true;
}

void TklDXFDuctImporter::MakeGraph(TklENTDataSource* source) {
  ctl_ = std::make_unique<TklCTLImporter>(source, Callbacks());
}

// Clears the message and the cancel flag of an earlier run first, since callers judge the outcome
// by them.
bool TklDXFDuctImporter::RunGraph() {
  message_.clear();
  selectionCancelled_ = false;
  if (ctl_->Run()) return true;
  if (!selectionCancelled_) NoLinesFound();
  return false;
}

void TklDXFDuctImporter::DropGraph() {
  doneLines_.clear();
  done_.clear();
  ctl_.reset();
}

std::unique_ptr<Ductsetyp> TklDXFDuctImporter::HandOver() { return std::move(design_); }

// False only if no line is longer than the tolerance: lengths 0, 0 and 5 answer true even without
// a part, while 0, 0 and 0 answer false. The graph needs no null test below, because GetGenerate
// is false without one.
bool TklDXFDuctImporter::MadeParts() {
  // With generation off the user asked for the graph only: an empty design
  // is what was asked for.
  if (!GetGenerate() || (design_ && design_->PartCount() > 0)) return true;
  for (int i = 0; i < ctl_->LineCount(); ++i) {
    if (std::abs(ctl_->Line(i)->GetLine().Length) > 1e-9) return true;
  }
  message_ = TklDXFTexts::OnlyZeroLength();
  return false;
}

TklResult<TklDXFImported> TklDXFDuctImporter::ImportFromFile(const std::filesystem::path& fileName) {
  // The design must exist before the graph runs, as OnLineCreated refuses every line without one.
  design_ = std::make_unique<Ductsetyp>();
  reader_ = std::make_unique<TklDXFImporter>(fileName.string(), [this](const TqmLineRec& line, TklENTLayer* layer) {
    return CreateDuctLineEntity(line, layer);
  });
  if (TklResult<> read = reader_->Execute(); !read) {
    reader_.reset();
    design_.reset();
    return read.Reason();
  }
  MakeGraph(reader_->DataSource());
  // The steps stop at the first failure, whose message is kept. MadeParts is asked again because
  // GenerateDesign answers true even when all lines have no length.
  const bool made = RunGraph() && GenerateDesign() && MadeParts();
  DropGraph();
  reader_.reset();
  if (made) return TklDXFImported{HandOver()};
  // A cancelled dialog has nothing to say.
  if (message_.empty()) return TklDXFImported{nullptr, true};
  return TklLoadError::Of(TklLoadFailure::Described, fileName.string(), message_);
}

// Null means cancelled or failed; the caller tells them apart by Message.
std::unique_ptr<Ductsetyp> TklDXFDuctImporter::ImportFromProcedure(const TklDXFImportProcedure& procedure) {
  design_ = std::make_unique<Ductsetyp>();
  source_ = std::make_unique<TklENTDataSource>();
  // The procedure may set the graph's options, such as its default diameter.
  MakeGraph(source_.get());
  if (procedure) procedure(*this, *source_);
  const bool made = RunGraph() && GenerateDesign() && MadeParts();
  DropGraph();
  if (!made) return nullptr;
  return HandOver();
}

TklResult<TklDXFImported> TklDXFDuctImporter::ImportFile(const std::filesystem::path& fileName) {
  TklDXFDuctImporter importer;
  return importer.ImportFromFile(fileName);
}

std::unique_ptr<Ductsetyp> TklDXFDuctImporter::ImportProcedure(const TklDXFImportProcedure& procedure) {
  TklDXFDuctImporter importer;
  return importer.ImportFromProcedure(procedure);
}

TklResult<TklDXFImported> TklDXFDuctImporter::ImportGenerated(const TklDXFImportProcedure& procedure,
                                                              const std::string& source) {
  TklDXFDuctImporter importer;
  std::unique_ptr<Ductsetyp> design = importer.ImportFromProcedure(procedure);
  if (design) return TklDXFImported{std::move(design)};
  // A cancelled dialog has nothing to say.
  if (importer.Message().empty()) return TklDXFImported{nullptr, true};
  return TklLoadError::Of(TklLoadFailure::Described, source, importer.Message());
}

// Reads the reader and the graph, both of which an import drops at its end, so it is of use while
// the import is still running, as from the dialog's selector.
std::vector<std::string> TklDXFDuctImporter::ErrorReport() const {
  std::vector<std::string> report;
  if (reader_) {
    for (const TklDXFDroppedRec& dropped : reader_->Dropped()) {
      report.push_back(TklDXFTexts::DroppedAt(
          dropped.Line, dropped.Entity.empty() ? dropped.Reason : dropped.Entity + ": " + dropped.Reason));
    }
  }
  if (!ctl_) return report;
  for (const TklCTLReportRec& refused : ctl_->Report()) report.push_back(refused.Reason);
  for (int i = 0; i < ctl_->LineCount(); ++i) {
    const TklCTLLine* line = ctl_->Line(i);
    const std::string layer = line->Layer() ? line->Layer()->GetName() : std::string();
    if (std::abs(line->GetLine().Length) <= 1e-9) {
      report.push_back(TklDXFTexts::ZeroLength(layer, TklCTLImporter::PlaceText(line->StartNode()->Position())));
      // A line of no length is reported once; its ends are skipped, so that it does not add two
      // more entries.
      continue;
    }
    for (const TklCTLEndNode* end : {line->StartNode(), line->EndNode()}) {
      if (!end->Connection()) {
        report.push_back(TklDXFTexts::Unconnected(layer, TklCTLImporter::PlaceText(end->Position())));
      }
    }
  }
  return report;
}

// Weld -----------------------------------------------------------------------------

DuctPartyp* TklDXFDuctImporter::DuctPartOf(Partyp& object) { return dynamic_cast<DuctPartyp*>(&object); }

// Ends the observation, not the weld.
void TklDXFDuctImporter::ForgetWeld() {
  if (weldManager_) weldManager_->RemoveDestroyObserver(this);
  weldManager_ = nullptr;
}

void TklDXFDuctImporter::StartWeld() {
  if (!design_) return;
  // An earlier weld was cancelled by the generation's changes; it frees
  // itself once its worker has ended.
  ForgetWeld();
  // Nothing of the importer goes with the task: a static translator and no
  // thread-end method, so the weld may outlive the importer.
  TklDuctWeldThreadManager* manager = TklDuctWeldThreadManager::Create(
      previewManager_, previewManager_ ? previewManager_->SourceProgress() : nullptr, &TklDXFDuctImporter::DuctPartOf,
      design_.get());
  // Stored and observed before the start, so that a weld that ends quickly still reaches
  // ObjectDestroyed and the pointer is cleared.
  weldManager_ = manager;
  manager->AddDestroyObserver(this);
  manager->Start();
}

// Drawing --------------------------------------------------------------------------

void TklDXFDuctImporter::DrawEntities(TklCADStream& stream) {
  if (ctl_) ctl_->DrawEntities(stream);
}

void TklDXFDuctImporter::DrawDesign(TklCADStream& stream) {
  if (design_ && GetGenerate()) design_->DrawRepresentations(stream);
}
