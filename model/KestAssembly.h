#pragma once
// A design: an ordered list of parts, owned by the design and addressed from
// 1, linked to each other at their nodes. The design gives its parts their
// IDs, finds them by index and by ID, makes them through a factory that each
// kind of design overrides, shows their representations, records them into
// CAD streams and is stored, copied to the memory clipboard and snapshotted
// for undo as one tagged stream: the header (identifier = the file type name,
// header value 2) and the parts block holding the part count and every part
// record.
//
// Operations named "failed" return true on failure. A part selector is a
// part index from 1, or 0 for all parts.

#include "foundation/KelGeometry.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelObject.h"
#include "foundation/KelResult.h"
#include "model/KestPart.h"
#include "model/KestPartIndex.h"
#include "model/KestParts.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Assemblytyp;
class TklMemoryClipboard;
class TklView;

// Work that reads a design's parts on another thread (a weld on a worker)
// registers with the design. It is told on the design's thread before the
// list of parts changes: before a part joins, leaves or is freed, and before
// a removal unlinks it from the others; and before a part's geometry,
// section, nodes or links change (Partyp::TellReadersBeforeChange). It
// stops and waits for its worker there, so nothing the worker reads goes or
// changes while it reads it. It may unregister itself while told.
class TklPartsReader {
 public:
  virtual void PartsChanging(Assemblytyp& design) = 0;

 protected:
  ~TklPartsReader() = default;
};

class Assemblytyp : public TklEventObject {
 public:
  // The header value of every design stream.
  static constexpr std::int32_t kHeaderValue = 2;
  // Record tags: the block of all parts, and the part count inside it.
  static constexpr std::int32_t kPartsBlockTag = 300;
  static constexpr std::int32_t kPartCountTag = 301;

  Assemblytyp();
  // Unlinks and frees every part.
  ~Assemblytyp() override;

  bool IsModified() const;
  void SetModified(std::uint8_t flag);

  // A new empty design of this design's class. Loads, pastes and restores
  // read into one, so a class that makes its own parts or reads more than
  // them overrides this.
  virtual std::unique_ptr<Assemblytyp> CreateEmpty() const;
  const std::type_info& DesignClass() const { return typeid(*this); }
  virtual std::string GetDesignTypeName() const { return "Design"; }
  // The same number of parts and, pairwise in order, Partyp::SameAs.
  virtual bool SameAs(const Assemblytyp& other) const;

  // Dumps: "Design Type: " + type name (when not empty) and "Elements: " +
  // part count; then each part; parts with their IDs and nodes; the node sets.
  virtual void DumpHeader(TklStream& stream) const;
  virtual void DumpToTranscript(const std::string& prefix, TklStream& stream) const;
  void DumpPartsToTranscript(const TklParts& list, const std::string& prefix, TklStream& stream) const;
  void DumpPartsWithIDs(TklStream& stream) const;
  void DumpNodeSets(TklStream& stream) const;
  virtual void WriteReport(const std::string& prefix, TklStream& stream) const;
  void WriteReportOfParts(const TklParts& list, const std::string& prefix, TklStream& stream) const;

  int ElementCount() const { return PartCount(); }
  bool IsEmpty() const { return parts_.empty(); }
  bool ContainsPart(const Partyp* part) const { return IndexOfPart(part) > 0; }
  bool IsValidPartIndex(int i) const { return i >= 1 && i <= PartCount(); }

  // Empty when i is not valid.
  std::string GetPartName(int i) const;
  // 0 gives 1 .. the part count, i gives i .. i; failed, both 0, when empty.
  bool ResolvePartRange(int selector, int& first, int& last) const;

  int ShownRepresentationOfPart(int i) const;
  int SelectedRepresentationOfPart(int i) const;
  bool SelectRepresentationOfPart(int i, int r);
  void SetColourOfPart(int i, TklColor colour);
  TklColor GetColourOfPart(int i) const;

  // Widens the box by what every part's shown representation draws.
  virtual void GetExtents(TqmExtentsBoxRec& box) const;
  virtual void GetExtentsRect(TqmExtentsBoxRec& box) const { GetExtents(box); }
  // The centre of the parts' box; the origin when they draw nothing.
  TqmPointRec GetCentre() const;

  // The identifier of every stream the design writes, and the one it
  // requires when reading.
  virtual std::string GetFileTypeName() const { return "Design"; }
  // Unlinks every part, then frees them all.
  void Clear();
  int PartCount() const { return static_cast<int>(parts_.size()); }

  // The part factory; the base makes none.
  virtual std::unique_ptr<Partyp> CreatePart() const { return nullptr; }
  // A geometry copy of the part with its ID, and with copies of its nodes
  // when asked; null when the part's class gives no copy.
  std::unique_ptr<Partyp> AdoptCopyOf(const Partyp* part, bool withNodes) const;
  int DuplicatePart(int i);
  // A new part from the factory, added with a signal; 0 when none.
  int AddNewPart();

  // IDs.
  std::int32_t MaxPartID() const;
  void OffsetPartIDs(std::int32_t n);
  // Appends (or inserts, when the list is sorted) and gives the next ID; 0,
  // and the part freed, when the highest ID is the largest there is.
  int AddPart(std::unique_ptr<Partyp> part);
  int AddPartAndSignal(std::unique_ptr<Partyp> part);
  // The same keeping the part's ID, with a signal.
  int InsertPartKeepingID(std::unique_ptr<Partyp> part);
  int IndexOfPartID(std::int32_t id) const;
  // Changes whenever a part joins, leaves or moves in the list or changes
  // its ID, to a number no list has had (PartIndextyp::Stamp).
  std::uint64_t ListStamp() const { return index_.Stamp(); }
  Partyp* PartWithID(std::int32_t id) const;
  std::int32_t PartIDAt(int i) const;

  Partyp* GetPart(int i) const;
  bool TryGetPart(int i, Partyp*& part) const;
  int IndexOfPart(const Partyp* part) const;
  // Marks each listed part of this design by its place here: places holds
  // the part count + 1 bits, true at each listed part's index; a part of no
  // place marks nothing. A pass over the marks then reads no part again.
  void MarkPlacesOf(const TklParts& list, std::vector<bool>& places) const;

  virtual std::string GetDescription() const { return {}; }
  virtual void SetDescription(const std::string& /*text*/) {}

  // Representations of part i, and of every part in order.
  void BuildShownRepresentationOfPart(int i);
  void ShowRequestedRepresentationOfPart(int i);
  void ShowSelectedRepresentationOfPart(int i);
  bool ShowRepresentationOfPart(int i, int r);
  bool RebuildRepresentationOfPart(int i, int r);
  bool RebuildShownRepresentationOfKindOfPart(int i, std::uint8_t kind);
  void BuildAllShownRepresentations();
  void ShowAllRequestedRepresentations();
  void ShowAllSelectedRepresentations();
  virtual void ShowRepresentationOfAll(int r);
  void RebuildRepresentationOfAll(int r);
  void RebuildShownRepresentationsOfKind(std::uint8_t kind);

  // Removing. Deleting frees and fires nothing; removing hands the part back
  // (still naming this design as owner) and fires the changed signal.
  // Deleting a part unlinks it from every other part first.
  void RemoveAllWithoutFreeing(std::vector<std::unique_ptr<Partyp>>& removed);
  void DeleteParts(int a, int b);
  void DeletePart(int i);
  // Deletes the listed parts of this design as DeletePart would one after
  // another in list order, in time linear in the design; other parts of the
  // list are passed over. The parts all leave the list before the first is
  // freed.
  void DeleteListedParts(const TklParts& list);
  void DeleteAll();
  void RemoveParts(int a, int b, std::vector<std::unique_ptr<Partyp>>& removed);
  std::unique_ptr<Partyp> RemovePart(int i);
  std::unique_ptr<Partyp> RemovePartObject(Partyp* part);
  void RemoveAllParts(std::vector<std::unique_ptr<Partyp>>& removed) { RemoveAllWithoutFreeing(removed); }
  void SwapParts(int a, int b);

  void TranslateAll(const TqmVectorRec& v);

  // Combining designs.
  void MoveAllPartsFrom(Assemblytyp& other);
  // Copies of the other's parts with their IDs and links; this design's own
  // IDs move above them. Failed when a part cannot be copied, and then this
  // design is as it was.
  [[nodiscard]] virtual bool AppendCopiesOf(const Assemblytyp& other);
  [[nodiscard]] bool AssignFrom(const Assemblytyp& other);
  // Clones of the other's parts with their IDs; designs that hold more than
  // parts copy the rest too.
  virtual void AddClonesOf(const Assemblytyp& other);
  void AddClonesOf(const TklParts& parts);
  std::unique_ptr<Assemblytyp> CreateClone() const;
  std::unique_ptr<Assemblytyp> CloneKeepingOnly(const TklParts& keep) const;
  LinkNodetyp* CorrespondingNodeIn(const LinkNodetyp& node, const Assemblytyp& other) const;

  bool OwnsNode(const LinkNodetyp* node) const { return PartOwningNode(node) != nullptr; }
  bool AnyPartWithAtMostOneLinkedNode() const;
  int CountListedPartsLinked(const TklParts& list) const { return ListedPartsLinked(list, false); }
  // Whether the count is above 0: it stops at the first listed part linked
  // to the rest.
  bool IsListLinked(const TklParts& list) const { return ListedPartsLinked(list, true) > 0; }

  // Drawing and recording for display.
  static void DrawPartCallback(TklCADStream& stream, Partyp& part) { part.Draw(stream); }
  static void DrawPartExtraCallback(TklCADStream& stream, Partyp& part) { part.DrawExtra(stream); }
  void DrawRepresentations(TklCADStream& stream) const;
  // Each part's surface as faces where it has one (see Partyp::DrawFaces).
  void DrawFaces(TklCADStream& stream) const;
  void DrawAsEntityGroups(TklCADStream& stream, const TklPartDrawCallback& callback, TklEventObject* tag) const;
  // A caption line, then the part's drawing as one selectable group it owns.
  void RecordPart(TklCADStream& stream, int i);
  void RecordAllParts(TklCADStream& stream);
  // The same as a group that cannot be selected.
  void RecordPartExtra(TklCADStream& stream, int i);
  void RecordPartsExtraOfList(TklCADStream& stream, const TklParts& list);
  void RecordAllPartsExtra(TklCADStream& stream);
  int RecordCount() const { return PartCount(); }
  void RecordFirstPart(TklCADStream& stream) { RecordPart(stream, 1); }
  void RecordFirstPartExtra(TklCADStream& stream) { RecordPartExtra(stream, 1); }

  // Nodes of parts.
  int NodeCountOfPart(int i) const;
  bool GetNodeLocationOfPart(int i, int k, TqmPointRec& location, int& node) const;
  bool FirstNodeLocation(TqmPointRec& location, int& part, int& node) const;
  void DrawNodeMarkers(TklCADStream& stream, int i) const;
  void DrawAllNodeMarkers(TklCADStream& stream) const;

  // Linking and unlinking.
  bool UnlinkPartFromAll(int i);
  bool UnlinkParts(int a, int b);
  void UnlinkAllParts();
  bool UnlinkNodeOfPart(int i, int node);
  void UnlinkListFromOthers(const TklParts& list);
  void UnlinkListedParts(const TklParts& list);
  std::unique_ptr<Linktyp> CreateLink() const { return std::make_unique<Linktyp>(0); }
  // The two links of a new connection; the base gives none, so a design
  // class that links parts overrides it.
  virtual void CreateLinkPair(const Partyp& a, int nodeA, std::unique_ptr<Linktyp>& linkA,
                              std::unique_ptr<Linktyp>& linkB, int nodeB, const Partyp& b) const;
  // A link on part a only, naming part c.
  bool LinkNodeToPart(int a, int node, int c);
  // Links node na of part a with node nb of part b, and every part already
  // meeting at either node with the other side.
  bool LinkPartNodes(int a, int b, int na, int nb);
  // Whether LinkPartNodes of the two would do nothing: the same part, a
  // missing one, or parts already linked.
  bool LinksNothing(int a, int b) const;
  bool LinkPartsAtPositions(int a, int b, double positionA, double positionB);
  bool LinkPartObjects(Partyp* a, LinkNodetyp* nodeA, Partyp* b, LinkNodetyp* nodeB);
  bool LinkNodeObjects(LinkNodetyp* p, LinkNodetyp* q);
  bool FindLinkFromPart(int a, int b, Linktyp*& link, LinkNodetyp*& node) const;
  bool FindLinkPair(int a, int b, Linktyp*& linkA, LinkNodetyp*& nodeA, Linktyp*& linkB,
                    LinkNodetyp*& nodeB) const;
  bool ArePartsLinked(const Partyp& a, const Partyp& b) const;
  double LinkNodePositionBetween(int a, int b) const;
  std::int32_t LinkTypeBetween(int a, int b) const;
  bool ArePartIndexesLinked(int a, int b) const;
  int LinkCountOfPart(int i, int node) const;
  Linktyp* LinkOfPart(int i, int node, int k) const;
  std::int32_t PartnerIDOfPart(int i, int node, int k) const;

  // Connection points: every node in exactly one list.
  void CollectNodeSets(TklLinkNodesSet& set) const;
  int NodeSetCount() const;
  void CollectNodeSetsOfParts(const TklParts& list, TklLinkNodesSet& set) const;
  int NodeSetCountOfParts(const TklParts& list) const;
  void CollectBoundaryNodeSets(const TklParts& list, TklLinkNodesSet& set) const;
  int BoundaryNodeSetCount(const TklParts& list) const;
  bool IsNodeSetAtOnePoint(const TklLinkNodes& list) const;
  bool GetNodeSetPoint(const TklLinkNodes& list, TqmPointRec& point) const;
  Partyp* PartOwningNode(const LinkNodetyp* node) const;
  // One group of node marks per connection point, handed to the stream;
  // each mark is owned by its node.
  virtual void DrawNodeSets(TklCADStream& stream) const;
  virtual void DrawNodeSetsOfParts(const TklParts& list, TklCADStream& stream) const;
  void DrawNodeSetList(TklCADStream& stream, const TklLinkNodesSet& set) const;
  // Nothing for an empty list; a mark at every node that has a point.
  void DrawNodeSet(TklCADStream& stream, const TklLinkNodes& list) const;

  // Part lists.
  void AddAllPartsTo(TklParts& list) const;
  void AddLinkClosuresOfList(TklParts& list) const;
  void AddDirectLinksOfList(TklParts& list) const;
  void AddAllPartsAndApply(const TklParts& other, TklParts& list) const;

  void ApplyMatrixToAll(const TqmMatrixRec& matrix);
  virtual void ScaleAllAbout(const TqmPointRec& point, double factor);

  virtual bool MatchesDesignClass(const std::type_info& /*cls*/) const { return false; }
  virtual std::unique_ptr<Assemblytyp> CreateDesignOfClass() const { return nullptr; }
  virtual bool IsValid() const;
  void AddPatternPartsTo(Assemblytyp& design);

  // Storage.
  [[nodiscard]] bool WriteParts(VersionFiletyp& file) const;
  // Fails on a part whose stored ID is below 1 or is held by a part before
  // it, and on a link whose partner is stored below 1 or is none of the
  // parts read; the parts it read stay, also after a failure.
  [[nodiscard]] bool ReadParts(VersionFiletyp& file);
  // As ReadParts; on failure the parts this read added go again, and the
  // design is exactly as it was.
  [[nodiscard]] bool ReadPartsAppending(VersionFiletyp& file);
  [[nodiscard]] bool WriteDesign(VersionFiletyp& file) const { return WriteParts(file); }
  [[nodiscard]] bool ReadDesign(VersionFiletyp& file) { return ReadPartsAppending(file); }
  [[nodiscard]] bool WriteDesignAndView(VersionFiletyp& file, TklView& view) const;
  [[nodiscard]] bool ReadDesignAndView(VersionFiletyp& file, TklView& view);
  [[nodiscard]]
  virtual bool WriteToFile(VersionFiletyp& file, TklView& view) const { return WriteDesignAndView(file, view); }
  [[nodiscard]] virtual bool ReadFromFile(VersionFiletyp& file, TklView& view) { return ReadDesignAndView(file, view); }
  // Loads, insertions, pastes and restores answer why they failed.
  //
  // Loading, pasting and restoring replace the design by the one read; on
  // failure the design is exactly as it was, the same part objects with the
  // same links, and nothing is signalled.
  TklResult<> LoadFromFile(TklView& view, const std::filesystem::path& fileName);
  // A new design of this class loaded from the file, or why it could not be
  // read. Bit 0 of the flags asks for a weld after loading. Designs that can
  // be loaded this way answer; the base makes none and says so.
  virtual TklResult<std::unique_ptr<Assemblytyp>> LoadNewFromFile(const std::filesystem::path& fileName,
                                                                  std::uint32_t flags) const;
  // Reads the file's parts above this design's highest ID; on failure the
  // design is exactly as it was, and nothing is signalled.
  TklResult<> InsertFromFile(const std::filesystem::path& fileName);
  // Writes a temporary file beside the target and puts it in place only when
  // the whole design was written; a failure leaves the target as it was and
  // answers why.
  TklResult<> SaveToFile(TklView& view, const std::filesystem::path& fileName) const;
  TklResult<> SaveToFileWithDefaultView(const std::filesystem::path& fileName) const;
  TklResult<> CopyToClipboard(TklView& view) const;
  TklResult<> PasteFromClipboard(TklView& view);
  // An undo snapshot on the clipboard, and its restoring.
  TklResult<> WriteSnapshot(TklMemoryClipboard& clipboard, TklView& view) const;
  TklResult<> RestoreSnapshot(TklMemoryClipboard& clipboard, TklView& view);

  // Fires the changed signal with the design as sender and (design, part).
  void SignalPartChanged(Partyp* part);

  // Readers of the parts on other threads; each added once, none owned.
  void AddPartsReader(TklPartsReader* reader);
  void RemovePartsReader(TklPartsReader* reader);
  // Tells every reader that the list of parts is about to change.
  void TellPartsReaders();
  bool HasPartsReaders() const { return !readers_.empty(); }

  void VisitParts(const std::function<void(int)>& visitor) const;
  // Hooks of the walk; nothing in the base.
  virtual void VisitPart(Partyp& /*part*/) {}
  virtual void VisitNode(LinkNodetyp& /*node*/) {}
  virtual void VisitLink(Linktyp& /*link*/) {}
  // Every part, node and link in order through the hooks, each link's
  // partner looked up, then the link pair of every ordered pair of parts.
  bool WalkPartsNodesAndLinks();
  bool WalkAll() { return WalkPartsNodesAndLinks(); }
  bool CopyPartStatesFrom(const Assemblytyp& other);

  // Loads every file of the source folder matching the mask into a new design
  // of the prototype's class, scales it about the origin and saves it under
  // the same name in the target folder. A file that fails to load or to save
  // is skipped; the answer holds why, for each such file in listing order,
  // and is empty when every file was converted.
  [[nodiscard]]
  static std::vector<TklLoadError> ConvertFolder(const Assemblytyp& prototype, const std::filesystem::path& source,
                                                 const std::string& mask, const std::filesystem::path& target,
                                                 double factor);

 private:
  // The listed parts' links to the rest, counted; when any will do, the
  // count stops above 0 at the first listed part that has one.
  int ListedPartsLinked(const TklParts& list, bool any) const;
  // A part tells its design of every change of its ID.
  friend class Partyp;
  void PartIDChanged(const Partyp& part, std::int32_t old);

  // Takes the part at index i out of the list without unlinking or signal.
  std::unique_ptr<Partyp> ExtractPart(int i);
  // Frees every part after the first count without unlinking them from the
  // others or signalling: what a failed read or copy added goes again.
  void DiscardPartsAfter(int count);
  int InsertIntoList(std::unique_ptr<Partyp> part);
  // Sets the list index of every part from position first (from 0) on.
  void RenumberFrom(std::size_t first);
  // Deletes the parts, each in the list at most once, as DeletePart would in
  // their order; failed, with nothing done, when an ID is 0 or repeated.
  bool DeleteInOnePass(const std::vector<Partyp*>& doomed);
  // The same, one DeletePart after another when one pass cannot do it.
  void DeleteEach(const std::vector<Partyp*>& doomed);
  // The stream read whole into an empty design of this class, or why the
  // read failed. Loads, pastes, restores and insertions read so and take the
  // parts over only when the whole read worked: a failure leaves this
  // design, its part objects and their links as they were, and signals
  // nothing.
  TklResult<std::unique_ptr<Assemblytyp>> ReadWhole(VersionFiletyp& file, TklView& view) const;
  // Replaces the design by what ReadWhole read; failed, and nothing changed.
  TklResult<> ReadThrough(VersionFiletyp& file, TklView& view);
  // Writes the design into the file, then commits it; what the target held
  // stays until the commit.
  TklResult<> WriteThrough(VersionFiletyp& file, TklView& view) const;
  // Appends the read design's parts with their IDs, one changed signal each.
  void AppendPartsOf(Assemblytyp& read);
  // Whether the ID names a part after the first before parts of the list.
  bool IsPartReadAfter(std::int32_t id, int before) const;
  // Room for n parts in the list and its index.
  void ReserveParts(std::size_t n) {
    parts_.reserve(n);
    index_.Reserve(n);
  }

  std::vector<std::unique_ptr<Partyp>> parts_;
  PartIndextyp index_{parts_};
  std::vector<TklPartsReader*> readers_;
  bool sorted_ = false;
  std::uint8_t modified_ = 0;
};
