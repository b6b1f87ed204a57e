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
#include "dxf/KelCTLKeptTables.h"
#include "dxf/KelCTLLineCounts.h"
#include "dxf/KelCTLPairFacts.h"
#include "dxf/KelCTLSegmentGrid.h"
#include "dxf/KelCTLSmallList.h"
#include "dxf/KelCTLSpatialHash.h"
#include "foundation/KelArc.h"
#include "foundation/KelLine.h"
#include "foundation/KelObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TklCADStream;
class TklCTLCircle;
class TklCTLConnect;
class TklCTLEndNode;
class TklCTLImporter;
class TklCTLLayer;
class TklCTLLine;
class TklCTLMidNode;
class TklCTLNode;
class TklENTCircleEntity;
class TklENTDataSource;
class TklENTLayer;
class TklENTLineEntity;

// The graph's elements are plain objects: they signal nothing and nothing
// connects to them, so each costs its data alone. A drawing makes them by
// the hundred thousand, and an event object's lists and its destroyed
// signal would double their memory and the time of freeing them. An
// element is made in the element pool open on its thread (a large
// drawing's build, dxf/KelCTLElementPool.h), where deleting it gives
// nothing back until the graph is freed whole; else in a block of its
// maker, or in an open object arena (foundation/KelObjectArena.h), else on
// the heap, and gives its room back there when it is deleted.
class TklCTLBase : public TklObject {
 public:
  explicit TklCTLBase(TklCTLImporter* importer);
  TklCTLBase(const TklCTLBase&) = delete;
  TklCTLBase& operator=(const TklCTLBase&) = delete;

  static void* operator new(std::size_t size);
  // Only an element whose construction failed comes here.
  static void operator delete(void* memory) noexcept;
  static void operator delete(TklCTLBase* element, std::destroying_delete_t) noexcept;

  TklCTLImporter* Importer() const { return importer_; }
  // What a callback made of this element (a duct part, a link node); not owned.
  TklObject* Generated() const { return generated_; }
  void SetGenerated(TklObject* object) { generated_ = object; }
  TklObjectBlock* MadeInBlock() const { return block_; }

 private:
  template <class>
  friend class TklCTLBlockMaker;
  void SetMadeInBlock(TklObjectBlock* block) { block_ = block; }

  TklCTLImporter* importer_;
  TklObject* generated_ = nullptr;
  TklObjectBlock* block_ = nullptr;
  bool inArena_ = false;
  bool inPool_ = false;
};

class TklCTLEntity : public TklCTLBase {
 public:
  TklCTLEntity(TklCTLImporter* importer, TklCTLLayer* layer) : TklCTLBase(importer), layer_(layer) {}
  TklCTLLayer* Layer() const { return layer_; }

 private:
  TklCTLLayer* layer_;
};

class TklCTLLine : public TklCTLEntity {
 public:
  // Makes its two end nodes and points the entity's centre line at itself.
  TklCTLLine(TklCTLImporter* importer, TklCTLLayer* layer, TklENTLineEntity* entity);

  TklENTLineEntity* Entity() const { return entity_; }
  TklCTLEndNode* StartNode() const { return startNode_; }
  TklCTLEndNode* EndNode() const { return endNode_; }
  // Its place in the importer's lines.
  int Index() const { return index_; }

  // Nodes in index order: 0 the start node, 1 the end node, 2 and up the
  // mid nodes in creation order.
  virtual TklCTLEndNode* EndNodeAt(bool atEnd) const;
  virtual TqmLineRec GetLine() const;
  virtual void AddMidNode(TklCTLMidNode* node);
  virtual int MidNodeCount() const;
  virtual TklCTLMidNode* MidNode(int index) const;
  virtual int NodeCount() const;
  virtual TklCTLNode* Node(int index) const;
  virtual int CircledNodeCount() const;
  virtual TklCTLNode* CircledNode(int index) const;
  virtual int CircledMidNodeCount() const;
  virtual TklCTLMidNode* CircledMidNode(int index) const;
  // Nodes that belong to a connection.
  virtual int JoinedNodeCount() const;
  virtual TklCTLNode* JoinedNode(int index) const;
  // The connection of the index-th joined node.
  virtual TklCTLConnect* Connection(int index) const;
  // The first of this line's connections that holds a node of the other line.
  virtual TklCTLConnect* ConnectionWithLine(const TklCTLLine* line) const;
  virtual bool IsConnectedToLine(const TklCTLLine* line) const;
  virtual TklCTLConnect* ConnectionWithNode(const TklCTLNode* node) const;
  virtual bool IsConnectedToNode(const TklCTLNode* node) const;
  // The first mid node at the point within 1e-9 per coordinate; none when none.
  virtual TklCTLMidNode* FindMidNodeAt(const TqmPointRec& point) const;
  // A circle whose axis runs along the line goes to the node at its centre,
  // or to a new mid node where the segment holds its centre.
  virtual void AttachCircle(const TklENTCircleEntity* circle, TklCTLLayer* layer);
  // D1 and D2 come in as the line's default. One circle gives its diameter
  // to its end (a mid node's to both); two give the taper through both,
  // extended to the ends, never below 0 and always finite.
  virtual bool GetDiameters(double& d1, double& d2) const;
  virtual bool HasCircleDiameter() const;
  virtual TklCTLMidNode* CreateMidNodeAt(const TqmPointRec& point);
  virtual void Relate(TklCTLLine* other);
  // Relate with the pair's facts found already (TklCTLPairFacts::Of, mine
  // first): the same joins in the same order.
  void RelateKnowing(TklCTLLine* other, const TklCTLPairFacts& facts);
  virtual void Intersect(TklCTLLine* other);
  // Whether the segments cross, and where, as this line's Intersect finds
  // it: the test depends on the two lines alone, not on the graph.
  bool CrossesAt(const TklCTLLine& other, TqmPointRec& x) const;
  virtual bool Generate();
  virtual void Draw(TklCADStream& stream);

  // Met too many others at one place: imported, but joined nowhere.
  bool IsRefused() const { return refused_; }

 private:
  friend class TklCTLImporter;
  friend class TklCTLConnect;

  // CrossesAt, with the fractions of a mid node of each line at the place.
  bool CrossingWith(const TklCTLLine& other, TklCTLCrossing& crossing) const;
  // Joins the lines where they cross, at mid nodes there or new ones.
  void JoinAtCrossing(TklCTLLine* other, const TklCTLCrossing& crossing);
  // A mid node at the fraction of the line.
  TklCTLMidNode* NewMidNode(double fraction);

  // The nodes that pass the test, in index order.
  int CountNodes(bool (*test)(const TklCTLNode*)) const;
  TklCTLNode* NthNode(int index, bool (*test)(const TklCTLNode*)) const;
  // How many connections hold nodes of both this line and the other: the
  // lines are connected while the count is above 0. It changes only when a
  // line enters or leaves a connection, never for each pair of nodes.
  void AddLink(const TklCTLLine* other, int delta);
  bool HasLink(const TklCTLLine* other) const;

  static constexpr std::uint8_t kNearLinks = 4;

  TklENTLineEntity* entity_;
  TklCTLEndNode* startNode_ = nullptr;
  TklCTLEndNode* endNode_ = nullptr;
  TklCTLSmallList<TklCTLMidNode*, 2> midNodes_;
  int index_ = -1;
  bool refused_ = false;
  // The counts of the first few connected lines, in no order; any more in
  // a table of the line's own.
  std::uint8_t nearLinks_ = 0;
  int nearLinkCounts_[kNearLinks] = {};
  const TklCTLLine* nearLinked_[kNearLinks] = {};
  std::unique_ptr<TklCTLLineCounts> moreLinks_;
};

class TklCTLNode : public TklCTLBase {
 public:
  TklCTLNode(TklCTLImporter* importer, TklCTLLine* line) : TklCTLBase(importer), line_(line) {}
  // Leaves its connection first.
  ~TklCTLNode() override;

  TklCTLLine* Line() const { return line_; }
  TklCTLConnect* Connection() const { return connection_; }
  TklCTLCircle* Circle() const { return circle_.get(); }
  TklCTLNode* Partner() const { return partner_; }
  void SetPartner(TklCTLNode* node) { partner_ = node; }
  int Index() const { return index_; }

  virtual TqmLineRec GetLine() const;
  virtual TqmPointRec Position() const = 0;
  // A mid node, made where another line meets the line or a circle marks it.
  virtual bool IsMidNode() const { return false; }
  // Takes the circle over; an earlier one is freed.
  virtual void SetCircle(std::unique_ptr<TklCTLCircle> circle);
  virtual void ClearPartner() { partner_ = nullptr; }
  // Puts this node and the other into one connection, merging connections
  // where both have one; answers it.
  virtual TklCTLConnect* ConnectTo(TklCTLNode* node);
  virtual bool IsJoinedTo(const TklCTLNode* node) const;
  virtual double Fraction() const;
  virtual double Distance() const;
  virtual int JoinedCount() const;
  // The index-th other node of its connection and that node's line.
  virtual bool JoinedNode(int index, TklCTLNode*& node, TklCTLLine*& line) const;
  virtual bool Generate();
  virtual bool LinkWith(TklCTLNode* node) = 0;
  virtual bool LinkWithEnd(TklCTLEndNode* /*node*/) { return false; }
  virtual bool LinkWithMid(TklCTLMidNode* /*node*/) { return false; }
  virtual void Draw(TklCADStream& stream);

 private:
  friend class TklCTLConnect;
  friend class TklCTLImporter;

  TklCTLLine* line_;
  TklCTLConnect* connection_ = nullptr;
  std::unique_ptr<TklCTLCircle> circle_;
  TklCTLNode* partner_ = nullptr;
  int index_ = -1;
};

class TklCTLEndNode : public TklCTLNode {
 public:
  TklCTLEndNode(TklCTLImporter* importer, TklCTLLine* line, std::uint8_t endIndex)
      : TklCTLNode(importer, line), endIndex_(endIndex) {}

  // 0 at the start, 1 at the end.
  std::uint8_t EndIndex() const { return endIndex_; }
  TqmPointRec Position() const override;
  bool LinkWith(TklCTLNode* node) override;
  bool LinkWithEnd(TklCTLEndNode* node) override;
  bool LinkWithMid(TklCTLMidNode* node) override;
  // The one other node of its connection that carries a circle or whose
  // line has a circled mid node, while this end and its line have none.
  virtual bool SoleCircledNeighbour(TklCTLNode*& neighbour) const;
  virtual void JoinIfCoincident(TklCTLEndNode* other);
  // JoinIfCoincident for an end known to lie at this one's place.
  void JoinCoincident(TklCTLEndNode* other);
  virtual void JoinIfOnLine(TklCTLLine* line);

 private:
  std::uint8_t endIndex_;
};

class TklCTLMidNode : public TklCTLNode {
 public:
  // Adds itself to the line's mid nodes.
  TklCTLMidNode(TklCTLImporter* importer, TklCTLLine* line, double fraction);

  double Fraction() const override { return fraction_; }
  TqmPointRec Position() const override;
  bool IsMidNode() const override { return true; }
  bool LinkWith(TklCTLNode* node) override;
  bool LinkWithEnd(TklCTLEndNode* node) override;
  bool LinkWithMid(TklCTLMidNode* node) override;
  // Its place among its line's mid nodes.
  int MidIndex() const { return midIndex_; }

 private:
  double fraction_;
  int midIndex_ = -1;
};

class TklCTLConnect : public TklCTLBase {
 public:
  explicit TklCTLConnect(TklCTLImporter* importer) : TklCTLBase(importer) {}
  // Every node still in it forgets it.
  ~TklCTLConnect() override;

  virtual void Add(TklCTLNode* node);
  // The node leaves; a last node left alone leaves too, and an empty
  // connection is freed by its importer.
  virtual void Remove(TklCTLNode* node);
  virtual int Count() const;
  virtual TklCTLNode* Node(int index) const;
  virtual bool HasLine(const TklCTLLine* line) const;
  virtual bool HasNode(const TklCTLNode* node) const;
  // Every pair of its nodes, in connection order, linked once.
  virtual bool Generate();

 private:
  friend class TklCTLImporter;
  friend class TklCTLNode;

  // Takes every node of the other connection over, which is left empty.
  void TakeOver(TklCTLConnect* other);
  // The node joins or leaves the lists; a line that enters or leaves the
  // connection changes the links of the lines already in it.
  void Enter(TklCTLNode* node);
  void Leave(const TklCTLNode* node);
  static void Link(TklCTLLine* a, TklCTLLine* b, int delta);
  std::pair<TklCTLLine*, int>* FindLine(const TklCTLLine* line);
  // Tells the importer once the connection holds more than the most nodes.
  void CheckSize();

  // Most connections join two nodes of two lines: room for those in place.
  TklCTLSmallList<TklCTLNode*, 2> nodes_;
  // The connection's lines, each with the number of its nodes here; a few
  // as a rule, and never many more than the most nodes while building.
  TklCTLSmallList<std::pair<TklCTLLine*, int>, 2> lines_;
  int index_ = -1;
  bool overfull_ = false;
};

class TklCTLCircle : public TklCTLBase {
 public:
  TklCTLCircle(TklCTLImporter* importer, const TqmCircleRec& circle) : TklCTLBase(importer), circle_(circle) {}

  const TqmCircleRec& Circle() const { return circle_; }
  double Diameter() const { return circle_.Diameter(); }
  TklCTLNode* Node() const { return node_; }
  void SetNode(TklCTLNode* node) { node_ = node; }
  virtual void Draw(TklCADStream& stream);

 private:
  TqmCircleRec circle_;
  TklCTLNode* node_ = nullptr;
};

class TklCTLLayer : public TklCTLBase {
 public:
  TklCTLLayer(TklCTLImporter* importer, TklENTLayer* entLayer) : TklCTLBase(importer), entLayer_(entLayer) {}

  TklENTLayer* EntLayer() const { return entLayer_; }
  bool IsLocal() const { return local_; }

  virtual std::string GetName() const;
  virtual void SetLocal(bool local) { local_ = local; }
  // 0 without an importer; the own diameter when local; else the importer's
  // default, which is copied into the own diameter.
  virtual double GetDiameter();
  virtual void SetDiameter(double diameter) { diameter_ = diameter; }
  virtual void ResetLocal();
  virtual int MatchCount() const;
  virtual TklCTLLayer* MatchLayer(int index) const;
  virtual bool HasMatchLayer(const TklCTLLayer* layer) const;
  virtual void RemoveMatchLayer(TklCTLLayer* layer);
  virtual void AddMatchLayer(TklCTLLayer* layer);

 private:
  TklENTLayer* entLayer_;
  bool local_ = false;
  double diameter_ = 0;
  std::vector<TklCTLLayer*> matchLayers_;
};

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
