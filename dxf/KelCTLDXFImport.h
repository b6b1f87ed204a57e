#pragma once
// The centre-line graph of a DXF drawing: one centre line per LINE entity
// on a selected layer, end nodes at its two ends, mid nodes wherever another
// line ends on it or crosses it, connections that join coincident nodes of
// different lines, and CIRCLE entities attached to nodes as diameter marks.
//
// The graph makes nothing itself: it calls the callbacks its user supplies
// for every line, node and join. Lines are related through a spatial hash,
// so the build takes time in proportion to the lines and their contacts,
// not to the square of the line count; the result is the same as relating
// every ordered pair of lines in order.
//
// No duct layout joins more than 256 nodes at one point: a connection that
// grows beyond that is refused with a reason in the import report, and every
// line that meets at its place is imported unjoined, so a drawing of
// thousands of lines through one point costs no more than its lines.
// Nor is a duct layout's centre line crossed or met at more than 512
// places: a line that others cross more often is refused likewise, so a
// drawing of thousands of long lines that all cross one another costs at
// most its lines times that bound.

#include "dxf/KelCTLBlockMaker.h"
#include "dxf/KelCTLElementPool.h"
#include "dxf/KelCTLGraph.h"
#include "dxf/KelCTLKeptTables.h"
#include "dxf/KelCTLPairFacts.h"
#include "dxf/KelCTLSegmentGrid.h"
#include "dxf/KelCTLSpatialHash.h"
#include "foundation/KelLine.h"
#include "foundation/KelObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TklCADStream;
class TklENTDataSource;
class TklENTLayer;
class TklENTLineEntity;

// A place where the graph refused to join, and why.
struct TklCTLReportRec {
  TqmPointRec Position;
  std::string Reason;
};

// The callbacks through which the graph's user builds its result.
struct TklCTLCallbacks {
  std::function<bool(TklCTLLine*)> LineCreated;
  std::function<bool(TklCTLNode*)> NodeCreated;
  std::function<bool(TklCTLEndNode*, TklCTLEndNode*)> LinkEndEnd;
  std::function<bool(TklCTLEndNode*, TklCTLMidNode*)> LinkEndMid;
  std::function<bool(TklCTLMidNode*, TklCTLMidNode*)> LinkMidMid;
  // Selects the layers to use; false ends the run.
  std::function<bool(TklCTLImporter*)> SelectLayers;
  std::function<std::unique_ptr<TklCTLLine>(TklCTLImporter*, TklCTLLayer*, TklENTLineEntity*)> LineFactory;
  std::function<std::unique_ptr<TklENTLineEntity>(const TqmLineRec&, TklENTLayer*)> LineEntityFactory;
};

class TklCTLImporter : public TklEventObject {
 public:
  // The default diameter: 200 mm in the current length unit.
  static double StartDiameter();
  // A place as "x, y, z", each the shortest text that reads back as the
  // same number.
  static std::string PlaceText(const TqmPointRec& point);

  // The data source is not owned and must outlive the importer.
  TklCTLImporter(TklENTDataSource* dataSource, TklCTLCallbacks callbacks);
  ~TklCTLImporter() override;

  TklENTDataSource* DataSource() const { return dataSource_; }
  TklCTLCallbacks& Callbacks() { return callbacks_; }

  bool GetGenerate() const { return generate_; }
  bool GetUseCircles() const { return useCircles_; }
  double GetDefaultDiameter() const { return defaultDiameter_; }
  bool GetMatch() const { return match_; }
  // Set when an option setter changed its value.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  virtual void SetGenerate(bool value);
  virtual void SetUseCircles(bool value);
  virtual void SetDefaultDiameter(double value);
  virtual void SetMatch(bool value);

  // The graph's elements register here, which owns them.
  virtual TklCTLLine* AddLine(std::unique_ptr<TklCTLLine> line);
  virtual TklCTLNode* AddNode(std::unique_ptr<TklCTLNode> node);
  virtual TklCTLConnect* AddConnect(std::unique_ptr<TklCTLConnect> connect);
  // Frees an emptied connection; its place closes up before the next count.
  virtual void FreeConnect(TklCTLConnect* connect);
  virtual void BuildLayers();
  virtual bool LineCreated(TklCTLLine* line);
  virtual bool NodeCreated(TklCTLNode* node);
  virtual bool LinkEndEnd(TklCTLEndNode* a, TklCTLEndNode* b);
  virtual bool LinkEndMid(TklCTLEndNode* end, TklCTLMidNode* mid);
  virtual bool LinkMidMid(TklCTLMidNode* a, TklCTLMidNode* b);
  virtual TklCTLLine* CreateLine(TklCTLLayer* layer, TklENTLineEntity* entity);
  // A line's end node, made beside the others while the lines are made.
  std::unique_ptr<TklCTLEndNode> NewEndNode(TklCTLLine* line, std::uint8_t endIndex);
  virtual std::unique_ptr<TklENTLineEntity> CreateLineEntity(const TqmLineRec& line, TklENTLayer* layer);
  virtual int LineCount() const;
  virtual TklCTLLine* Line(int index) const;
  virtual int NodeCount() const;
  virtual TklCTLNode* Node(int index) const;
  virtual int ConnectCount() const;
  virtual TklCTLConnect* Connect(int index) const;
  // Layers, then the selection callback (or every layer), then Build.
  virtual bool Run();
  virtual bool Rebuild();
  // Frees the graph; layers, selection and options stay.
  virtual void Clear();
  virtual bool Build();
  virtual bool ForEachLine(const std::function<bool(TklCTLLine*)>& call);
  virtual bool ForEachNode(const std::function<bool(TklCTLNode*)>& call);
  virtual bool ForEachConnect(const std::function<bool(TklCTLConnect*)>& call);
  virtual int LayerCount() const;
  virtual TklCTLLayer* AddLayer(std::unique_ptr<TklCTLLayer> layer);
  virtual TklCTLLayer* Layer(int index) const;
  virtual TklCTLLayer* FindLayer(const TklENTLayer* entLayer) const;
  virtual int IndexOfLayer(const TklCTLLayer* layer) const;
  virtual void ClearSelection();
  virtual int SelectedCount() const;
  virtual TklCTLLayer* Selected(int index) const;
  virtual void SelectLayer(TklCTLLayer* layer);
  virtual bool IsSelected(const TklCTLLayer* layer) const;
  virtual TklCTLLayer* FindSelected(const TklENTLayer* entLayer) const;
  virtual bool IsDXFLayerSelected(const TklENTLayer* entLayer) const;
  virtual void SelectAllLayers();
  virtual bool GenerateAll();
  // Relates every ordered pair of different lines that come near each
  // other, as if one by one in the order of the full pairing.
  virtual void RelateLines();
  virtual void DrawEntities(TklCADStream& stream);

  // Creates an importer over the data source, runs it and frees it.
  static bool ImportFrom(TklENTDataSource* dataSource, TklCTLCallbacks callbacks);

  // The line's first mid node at the point: from its own list while it has
  // a few, else through the node grid.
  TklCTLMidNode* FindMidNodeOf(const TklCTLLine* line, const TqmPointRec& point) const;

  // The most nodes one connection may join.
  static constexpr int kMostJoinedNodes = 256;
  // The most mid nodes relating may make on one line: the places where
  // others cross it or end on it. A duct layout's centre line has a
  // handful; twice the most nodes at one place leaves a line across a
  // full stack of lines, one per place, joined as it always was.
  static constexpr std::size_t kMostMidNodes = 512;
  // The pairs' facts the build holds at once: at least the fewest, else so
  // many a line. A drawing whose pairs need more (a crowd of lines through
  // one place) finds them in rounds, each related before the next is found.
  static constexpr std::size_t kFewestFactsHeld = std::size_t{1} << 18;
  static constexpr std::size_t kFactsHeldALine = 8;
  // The mid nodes the whole drawing may hold: at least the fewest (two
  // fans of 512 lines each crossing every line of the other, as many as
  // the bound a line leaves whole), else so many a line. A duct layout's
  // lines meet others mid-line a few times each; a drawing of lines that
  // all cross one another would take memory as the square of its lines,
  // so a line that takes a mid node past the bound is refused instead.
  static constexpr std::size_t kFewestMidNodesHeld = std::size_t{1} << 19;
  static constexpr std::size_t kMidNodesHeldALine = 4;
  // Tests set a bound of the build (0: the importer's own), so that a
  // small drawing meets it; the program sets none.
  class BoundScope {
   public:
    ~BoundScope();
    BoundScope(const BoundScope&) = delete;
    BoundScope& operator=(const BoundScope&) = delete;

   protected:
    BoundScope(std::atomic<std::size_t>& bound, std::size_t most);

   private:
    std::atomic<std::size_t>& bound_;
    std::size_t most_;
  };
  // The most facts of pairs held at once.
  class FactsHeldScope : public BoundScope {
   public:
    explicit FactsHeldScope(std::size_t most);
  };
  // The most mid nodes the drawing holds.
  class MidNodesHeldScope : public BoundScope {
   public:
    explicit MidNodesHeldScope(std::size_t most);
  };
  // What the last build refused, in the order it was found.
  const std::vector<TklCTLReportRec>& Report() const { return report_; }
  // Told by a connection that has grown beyond the most nodes.
  void ConnectionOverfull(TklCTLConnect* connect);
  // While the graph's connections and nodes are freed whole.
  bool IsFreeingGraph() const { return freeingGraph_; }
  // Where a large drawing's elements lie while its graph lasts.
  const TklCTLElementPool& ElementPool() const { return pool_; }

 private:
  // The pairs a slice of the lines relates, line by line, with their facts:
  // the pairs of the line First + k are Pairs[Start[k]] up to Pairs[Start[k + 1]],
  // for the lines up to Found; the slice's lines end at Last.
  struct PairOfLines {
    std::int32_t Other;
    TklCTLPairFacts Facts;
  };
  struct PairsOfSlice {
    std::size_t First = 0, Found = 0, Last = 0;
    TklCTLTable<std::uint32_t> Start;
    TklCTLTable<PairOfLines> Pairs;
  };
  // A slice of fewer lines costs more in its thread than it saves.
  static constexpr std::size_t kFewestLinesASlice = 16384;

  // Refuses every overfull connection: reported at its place, and every
  // line that meets there leaves all its connections and relates no more.
  void RefuseOverfull();
  // Refuses a line with more mid nodes than the most, reported with its ends.
  void RefuseOvercrossed(TklCTLLine* line);
  // Reports the line, the reason naming its two ends.
  void ReportLine(const TklCTLLine& line, std::string (*reason)(const std::string& from, const std::string& to));
  // The line took a mid node past the drawing's bound: refused, the first
  // one reported for all.
  void RefuseCrowded(TklCTLLine* line);
  void RefuseLine(TklCTLLine* line);
  // The line's record and its box, widened by the contact margin.
  void RecordLine(const TklCTLLine& line);
  // Cell sizes from the lengths of the lines, every line's box, and every
  // line in the grid.
  void IndexLines();
  // The lines whose grid cells hold the point, sorted, each once.
  void LinesNear(const TqmPointRec& point, std::vector<int>& ids) const;
  // Those of them whose boxes hold it too: the lines that can have a node
  // at the point or pass through it.
  void LinesThrough(const TqmPointRec& point, std::vector<int>& ids) const;
  // An option's new value; a different one marks the options changed.
  template <class T>
  void SetOption(T& option, T value) {
    if (value != option) changed_ = true;
    option = value;
  }
  void CompactConnects() const;
  // Frees the connections, the nodes and the lines, in that order.
  void FreeGraph();

  TklENTDataSource* dataSource_;
  TklCTLCallbacks callbacks_;
  std::vector<std::unique_ptr<TklCTLLayer>> layers_;
  std::unordered_map<const TklENTLayer*, TklCTLLayer*> layersByEntLayer_;
  std::vector<TklCTLLayer*> selected_;
  std::unordered_set<const TklCTLLayer*> selectedSet_;
  TklCTLTable<std::unique_ptr<TklCTLLine>> lines_;
  TklCTLTable<std::unique_ptr<TklCTLNode>> nodes_;
  // The mid nodes' indices, in the order they came.
  TklCTLTable<std::int32_t> midNodes_;
  mutable TklCTLTable<std::unique_ptr<TklCTLConnect>> connects_;
  mutable int freedConnects_ = 0;
  std::vector<TklCTLConnect*> overfull_;
  std::vector<TklCTLReportRec> report_;
  // The lines by length: level k has cells 16^k times the median length,
  // and each line sits in the first level where it makes at most 64 pieces.
  std::vector<TklCTLSegmentGrid> lineLevels_;
  TklCTLTable<int> levelOfLine_;
  // Each line's place among the lines of its level.
  TklCTLTable<std::size_t> placeInLevel_;
  // Each line, and its box widened by the contact margin, side by side for
  // the walk of the pairs; recorded as the lines come.
  TklCTLTable<TqmLineRec> lineRecords_;
  TklCTLTable<TklCTLSegmentGrid::Box> lineBoxes_;
  // The mid nodes of the lines that have more than a few, by their place.
  static constexpr int kFewMidNodes = 4;
  TklCTLSpatialHash midNodeGrid_;
  // While Build makes the lines: the lines made here and every line's end
  // nodes, side by side in blocks.
  TklCTLBlockMaker<TklCTLLine> lineMaker_;
  TklCTLBlockMaker<TklCTLEndNode> endNodeMaker_;
  // A large drawing's elements, made while Build relates its lines; given
  // back when the graph is freed whole.
  TklCTLElementPool pool_;
  // While FreeGraph frees the connections: the lines they link go next.
  bool freeingGraph_ = false;
  // Whether a line was refused for the drawing's crossings.
  bool crowded_ = false;
  bool generate_ = true;
  bool useCircles_ = true;
  double defaultDiameter_;
  bool match_ = false;
  bool changed_ = false;
};
