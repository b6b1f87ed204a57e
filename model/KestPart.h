#pragma once
// The base class of every part of a design. A part carries an ID unique
// within its design, a set of link nodes through which it is linked to other
// parts, a set of representations and a modified flag. Each kind of part
// overrides the geometric operations, which do nothing or answer neutral
// values here. Parts refer to other parts by ID only; every link is resolved
// on use through the owner design.
//
// Operations named "failed" return true on failure. Node and representation
// indexes start at 1.

#include "drawing/KelColor.h"
#include "drawing/KelEntity.h"
#include "drawing/KelExtentsBox.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelObject.h"
#include "model/KestLink.h"
#include "model/KestRepresent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Assemblytyp;
class TklCADStream;
class TklParts;
class TklText;
class TklBooleanGlobalVariable;
class TklSurfaceModel;

// Draws a part into a stream, in the form a CAD stream calls back.
using TklPartDrawCallback = std::function<void(TklCADStream& stream, class Partyp& part)>;

// Makes the point modifier that keeps a dragged point on a part's axis line
// from start to end and snaps it to a node at each of the distances from the
// start. Point modifiers belong to the command layer above this one, so it
// registers the maker at start-up.
using TklNodeLineModifierMaker = TklModifierPtr (*)(const TqmPointRec& start, const TqmPointRec& end,
                                                    bool clampStart, bool clampEnd,
                                                    const std::vector<double>& distances);

class Partyp : public TklEventObject {
 public:
  // The size of the markers drawn at nodes.
  static constexpr double kNodeMarkerSize = 3.0;
  // Record tags: the block of one part, and the part's ID inside it.
  static constexpr std::int32_t kPartBlockTag = 200;
  static constexpr std::int32_t kPartIDTag = 201;

  // ID 0, no owner, empty node and representation sets.
  Partyp();
  // Unlinks the part from every other part of its design, frees its nodes and
  // leaves the design's list.
  ~Partyp() override;
  // A part freed while in a design tells the design's readers first, while
  // it is still whole.
  void SignalDestroyed(TklSIGArgs* callerArgs = nullptr) override;
  // Before a change of what work on another thread reads of the part (its
  // geometry, its section, its nodes and links): the design's readers stop
  // and wait for their workers, so none reads the part while it changes.
  // Only on the main thread, where the design is edited; nothing without a
  // design or readers.
  void TellReadersBeforeChange() const;

  // Representation indexes. The stored one is the selected index; setting it
  // changes nothing else, and setting the shown one does not rebuild.
  int GetStoredRepresentationIndex() const { return representations_->SelectedIndex(); }
  void SetStoredRepresentationIndex(int i) { representations_->SetSelectedIndex(i); }
  int GetRequestedRepresentationIndex() const { return representations_->RequestedIndex(); }
  void SetRequestedRepresentationIndex(int i) { representations_->SetRequestedIndex(i); }
  int GetShownRepresentationIndex() const { return representations_->ShownIndex(); }
  void SetShownRepresentationIndex(int i) { representations_->SetShownIndex(i); }

  virtual bool IsModified() const { return modified_ != 0; }
  virtual void SetModified(std::uint8_t flag) { modified_ = flag; }

  // The virtual constructor: an empty part of this part's class.
  virtual std::unique_ptr<Partyp> Create() const;
  const std::type_info& PartClass() const { return typeid(*this); }
  // The same class and the same ID.
  virtual bool SameAs(const Partyp& other) const;

  // Takes the other's ID and appends a copy, links included, of each of its
  // nodes.
  virtual void Assign(const Partyp& other);
  std::unique_ptr<Partyp> Clone() const;
  std::unique_ptr<Partyp> CloneMerged() const;
  virtual void MergeNodesFrom(const Partyp& other);

  // Subclasses that watch something through their design follow the move.
  virtual void SetOwner(Assemblytyp* owner) { owner_ = owner; }
  Assemblytyp* GetOwner() const { return owner_; }
  bool HasOwner() const { return owner_ != nullptr; }

  // A new part with this part's geometry and no nodes; the base gives none.
  virtual std::unique_ptr<Partyp> CreateGeometryCopy() const { return nullptr; }
  virtual std::unique_ptr<LinkNodetyp> CreateNode(double position) const;
  std::unique_ptr<LinkNodetyp> CreateEmptyNode() const { return CreateNode(0.0); }

  // Names: the prefix, "-" and the index in the design; empty without index.
  virtual std::string GetNamePrefix() const;
  virtual std::string GetName() const;
  virtual void SetName(const std::string& /*name*/) {}
  virtual std::string GetCaption() const { return GetName(); }

  // IDs.
  std::int32_t GetID() const { return id_; }
  // What a derived class says it is (0 for nothing), set by its constructor
  // only, so that a pass over many parts tells a class apart by a byte near
  // the ID rather than by asking the class hierarchy.
  std::uint8_t Family() const { return family_; }
  int IndexInOwner() const;
  // Every change of the ID comes here, so that the design's index follows.
  void SetID(std::int32_t id);
  // ID := the design's highest part ID + 1; nothing without design.
  void TakeNextID(const Assemblytyp* design);
  // Adds n to the ID and to the partner ID of every link.
  void OffsetIDs(std::int32_t n);
  virtual std::string GetTypeName() const { return "Part"; }

  // Through ApplyMatrix in the base.
  virtual void Translate(const TqmVectorRec& v);
  virtual void SetColour(TklColor /*colour*/) {}
  virtual TklColor GetColour() const { return 255; }

  // Widens the box by what the shown representation draws; a part that
  // draws nothing leaves it as it is.
  virtual void GetExtents(TqmExtentsBoxRec& box);

  bool HasAtMostOneLinkedNode() const { return LinkedNodeCount() <= 1; }
  virtual void SetDirection(const TqmVectorRec& /*direction*/) {}
  virtual TqmVectorRec GetDirection() const;
  virtual void SetLength(double /*length*/, int /*node*/) {}

  // The part's axis line; the base has none and leaves the line as it is.
  virtual bool GetAxisFrame(TqmLineRec& /*line*/) const { return false; }
  // The line used to place linked parts.
  virtual bool GetLinkFrame(TqmLineRec& line) const { return GetAxisFrame(line); }
  // The connector from this part's axis line to the other's, and its unit
  // direction; the same on the link lines.
  TqmLineRec FrameRelativeTo(const Partyp& other) const;
  TqmVectorRec PointRelativeTo(const Partyp& other) const { return FrameRelativeTo(other).UnitDirection(); }
  TqmLineRec LinkFrameRelativeTo(const Partyp& other) const;
  TqmVectorRec LinkPointRelativeTo(const Partyp& other) const { return LinkFrameRelativeTo(other).UnitDirection(); }
  // The line that places this part against the linked other part: from this
  // part's node point along the link connector, as long as the distance
  // between the two node points measured along it. The default line when
  // either node has no point.
  void PlaceRelativeTo(const Partyp& other, TqmLineRec& line) const;
  void PlaceFromNodePair(const LinkNodetyp* own, const Partyp& other, TqmLineRec& line,
                         const LinkNodetyp* otherNode) const;
  virtual bool IsCentreLine() const { return false; }
  // The distance of the point's foot along the axis line in the base; parts
  // whose node positions are fractions answer a fraction.
  virtual double AxisPositionOfPoint(const TqmPointRec& point) const;
  double AxisDistanceOfPoint(const TqmPointRec& point) const { return PositionToDistance(AxisPositionOfPoint(point)); }

  // Nodes by index and position.
  double GetNodePosition(int i) const { return nodes_.NodePosition(i); }
  void SetNodePosition(int i, double position) { nodes_.SetNodePosition(i, position); }
  double PositionOfNode(const LinkNodetyp& node) const { return node.GetPosition(); }
  bool HasNodeAt(double position) const { return FindNodeAt(position) > 0; }
  bool HasNodeAtDistance(double distance) const { return HasNodeAt(DistanceToPosition(distance)); }
  bool HasNodeAtPositionOf(const LinkNodetyp& node) const { return HasNodeAt(node.GetPosition()); }
  void SetPositionOfNode(LinkNodetyp& node, double position) { node.SetPosition(position); }
  virtual double PositionToDistance(double position) const { return position; }
  virtual double DistanceToPosition(double distance) const { return distance; }
  double DistanceOfNode(const LinkNodetyp& node) const { return PositionToDistance(node.GetPosition()); }

  // Unlinks this part from every other part of its design, then frees all
  // its nodes.
  void UnlinkAndClearNodes();
  void DeleteNodes(int a, int b) { nodes_.FreeNodeRange(a, b); }
  void Detach() { UnlinkAndClearNodes(); }

  // Node and link access.
  LinkNodeSetyp& NodeSet() const { return nodes_; }
  int NodeCount() const { return nodes_.NodeCount(); }
  int NodeIndexLinkedTo(std::int32_t id) const { return nodes_.NodeIndexLinkedTo(id); }
  bool FindNodeLinkedTo(std::int32_t id, int& index) const;
  bool FindNodePositionLinkedTo(std::int32_t id, double& position) const;
  LinkNodetyp* GetNode(int i) const { return nodes_.GetNode(i); }
  bool TryGetNode(int i, LinkNodetyp*& node) const { return nodes_.TryGetNode(i, node); }
  int LinkCountOfNode(int i) const;
  Linktyp* GetLinkOfNode(int i, int j) const { return nodes_.LinkOfNode(i, j); }
  bool TryGetLinkOfNode(int i, int j, Linktyp*& link) const { return nodes_.TryGetLinkOfNode(i, j, link); }

  // The partner part named by the link in the owner design and that part's
  // first link, in node order, naming this part's ID; null without owner or
  // partner.
  Linktyp* FindPartnerLink(const Linktyp& link, Partyp*& partner, LinkNodetyp*& partnerNode) const;
  // The node and, through the links, every partner node that links back.
  void CollectLinkedNodes(LinkNodetyp* node, TklLinkNodes& list);
  // The node's 3D point; the base has none.
  virtual bool GetNodePoint(const LinkNodetyp& /*node*/, TqmPointRec& /*point*/) const { return false; }
  bool IsNodeLinked(const LinkNodetyp& node) const { return node.HasLinks(); }

  LinkNodetyp* GetOrAddNodeAt(double position);
  LinkNodetyp* GetOrAddNodeAtDistance(double distance) { return GetOrAddNodeAt(DistanceToPosition(distance)); }
  virtual bool NodeAtPoint(const TqmPointRec& /*point*/, LinkNodetyp*& node) const {
    node = nullptr;
    return false;
  }

  bool OwnsNode(const LinkNodetyp* node) const { return nodes_.HasNode(node); }
  bool OwnsLink(const Linktyp* link) const { return link && OwnsNode(link->GetNode()); }
  int IndexOfNode(const LinkNodetyp* node) const { return nodes_.IndexOfNode(node); }
  int AddLinkToNode(int i, std::unique_ptr<Linktyp> link) { return nodes_.AddLinkToNode(i, std::move(link)); }
  bool RemoveLinkFromNode(int i, Linktyp* link) { return nodes_.RemoveLinkFromNode(i, link); }

  bool FindLinkToPart(std::int32_t id, Linktyp*& link, LinkNodetyp*& node) const {
    return nodes_.FindLinkToPartID(id, link, node);
  }
  bool FindLinkToPartObject(const Partyp& part, Linktyp*& link, LinkNodetyp*& node) const {
    return FindLinkToPart(part.GetID(), link, node);
  }

  int AddNode(double position) { return nodes_.AddNode(CreateNode(position)); }
  // Adds the link to the node at the position, made when there is none.
  bool LinkAtPosition(std::unique_ptr<Linktyp> link, double position, int& index);
  int FindNodeAt(double position) const;
  int FindNodeAtDistance(double distance) const { return FindNodeAt(DistanceToPosition(distance)); }
  bool FindOrAddNodeAt(int& index, double position);
  LinkNodetyp* NodeAtPosition(double position) { return GetOrAddNodeAt(position); }
  LinkNodetyp* NodeAtDistance(double distance) { return GetOrAddNodeAtDistance(distance); }

  // Links counted over the nodes: node index, 0 for all nodes.
  int LinkCountInNodes(int node) const { return nodes_.LinkCountInRange(node); }
  Linktyp* LinkInNodes(int node, int k) const { return nodes_.LinkInRange(node, k); }
  std::int32_t PartnerIDInNodes(int node, int k) const { return nodes_.PartnerIDInRange(node, k); }

  // Linking through the owner design; failed without one.
  bool LinkNodeWith(LinkNodetyp* own, Partyp* other, LinkNodetyp* otherNode);
  bool LinkNodeObjects(LinkNodetyp* own, LinkNodetyp* otherNode);
  bool IsLinkedTo(const Partyp& other) const;
  bool HasLinkedNode() const { return LinkedNodeCount() > 0; }

  // Linked parts; a filter is an optional list of parts to pass over, and
  // every part is added once.
  void CollectDirectlyLinkedParts(TklParts& list) const;
  void CollectLinkedParts(const TklParts* filter, TklParts& list) const;
  void CollectPartsLinkedAtNode(const LinkNodetyp* node, const TklParts* filter, TklParts& list) const;
  // The same without this part.
  void CollectPartsLinkedAtNodeAll(const LinkNodetyp* node, TklParts& list) const;
  void CollectPartsLinkedElsewhere(const LinkNodetyp* node, const TklParts* filter, TklParts& list) const;
  void CollectClosureAwayFromNode(const LinkNodetyp* node, TklParts& list) const;
  void CollectClosureAwayFromNodeExcept(const LinkNodetyp* node, const TklParts* exclusion, TklParts& list) const;
  void CollectAllLinkedParts(TklParts& list) const { CollectAllLinkedPartsExcept(nullptr, list); }
  void CollectAllLinkedPartsExcept(const TklParts* filter, TklParts& list) const;
  // The same walk into a plain array, in the same order, with what it holds
  // marked by place in the design (1 to the part count; all false without a
  // design): a caller that needs the rest of the design reads no part again.
  void CollectAllLinkedPartsExcept(const TklParts* filter, std::vector<Partyp*>& list,
                                   std::vector<bool>& listedPlaces) const;
  void CollectUnlinkedParts(TklParts& list) const;

  virtual void ApplyMatrix(const TqmMatrixRec& /*matrix*/) {}
  virtual TqmMatrixRec GetTransform() const { return IdentityMatrix; }
  virtual void ScaleAbout(const TqmPointRec& /*point*/, double /*factor*/) {}

  // Linked-node counts.
  int LinkedNodeCount() const;
  bool HasOneLinkedNode() const { return LinkedNodeCount() == 1; }
  bool HasNoMoreThanOneLinkedNode() const { return LinkedNodeCount() <= 1; }
  LinkNodetyp* FirstLinkedNode() const;
  bool GetFirstLinkedNodePoint(TqmPointRec& point) const;
  // The only linked node when exactly one node has links, else node 1.
  LinkNodetyp* ReferenceNode() const;
  // The origin when there is no reference node.
  TqmPointRec GetReferenceNodePoint() const;

  // Frees this part's link to the other, and with it the link back; failed
  // when the two were not linked.
  bool UnlinkFrom(const Partyp& other);
  std::string GetNodeName(const LinkNodetyp& node) const;
  virtual bool CanRemoveNode(const LinkNodetyp& node) const { return !node.HasLinks(); }
  void FreeNode(LinkNodetyp* node) { nodes_.FreeNode(node); }

  // Reports: the base part reports nothing of its own; the node report gives
  // the node count, then every node.
  virtual void WriteReport(const std::string& /*prefix*/, TklStream& /*stream*/) const {}
  void WriteNodeReport(const std::string& prefix, TklStream& stream) const;
  // The lines "PART: " + type name, "Index: " + index, "Name: " + name.
  virtual void DumpToTranscript(const std::string& prefix, TklStream& stream) const;
  // Class name with ID and owner class, then the node set indented.
  void DumpWithID(TklStream& stream) const;
  // The lines that name a linked partner in this part's report.
  virtual void WriteLinkedPartReport(const Partyp& /*partner*/, const std::string& /*prefix*/,
                                     TklStream& /*stream*/) const {}

  // A modifier along the axis line, clamped at both ends, that snaps a
  // dragged point to the part's nodes; the caller owns it. Nil for a part
  // without axis line and until the command layer registers its maker.
  TklModifierPtr CreateNodeLineModifier() const;
  static void SetNodeLineModifierMaker(TklNodeLineModifierMaker maker);
  static TklNodeLineModifierMaker NodeLineModifierMaker();

  // Drawing.
  virtual void Draw(TklCADStream& stream) { DrawRepresentation(stream); }
  virtual void DrawExtra(TklCADStream& /*stream*/) {}
  virtual void DrawRepresentation(TklCADStream& stream) { representations_->DrawShown(stream); }
  // The part's surface as faces, for an export of faces; a part without a
  // surface of faces draws its shown representation.
  virtual void DrawFaces(TklCADStream& stream) { DrawRepresentation(stream); }
  virtual void DrawCentreLine(TklCADStream& /*stream*/) {}
  static void DrawRepresentationCallback(TklCADStream& stream, Partyp& part) { part.DrawRepresentation(stream); }
  static void DrawCentreLineCallback(TklCADStream& stream, Partyp& part) { part.DrawCentreLine(stream); }
  // What the callback draws becomes one selectable group owned by the part.
  void DrawAsEntityGroup(TklCADStream& stream, const TklPartDrawCallback& callback, TklEventObject* tag);

  virtual bool IsValid() const { return true; }
  // The part's surface model for face snapping; none in the base.
  virtual TklSurfaceModel* GetSurfaceModel() { return nullptr; }
  // This part's node that holds the link to the other; null when not linked.
  LinkNodetyp* NodeLinkedTo(const Partyp& other) const;

  // Representations.
  RepresentSetyp& Representations() const { return *representations_; }
  int AddRepresentation(std::unique_ptr<Representyp> representation) {
    return representations_->Add(std::move(representation));
  }
  Representyp* GetRepresentation(int i) const { return representations_->Get(i); }
  void SelectRepresentation(int i);
  int SelectedRepresentationIndex() const { return representations_->SelectedIndex(); }
  int ShownRepresentationIndex() const { return representations_->ShownIndex(); }
  void BuildShownRepresentation() { representations_->BuildShown(); }
  // True when something was shown; parts that show another object's
  // representations answer false when they have none.
  virtual bool ShowSelectedRepresentation() {
    representations_->ShowSelected();
    return true;
  }
  virtual bool ShowRequestedRepresentation() {
    representations_->ShowRequested();
    return true;
  }
  virtual bool ShowRepresentation(int i) { return representations_->Show(i); }
  bool MakeRepresentationShown(Representyp* representation) { return representations_->MakeShown(representation); }
  bool RebuildRepresentation(int i) { return representations_->Rebuild(i); }
  bool RebuildShownRepresentationOfKind(std::uint8_t kind) { return representations_->RebuildShownOfKind(kind); }
  virtual void RepresentationChanged(Representyp* /*representation*/, int /*index*/) {}

  virtual std::unique_ptr<Partyp> CreatePatternPart() const { return nullptr; }
  virtual void AddPatternPartsTo(Assemblytyp& /*design*/) {}

  // The node's location; the base answers the origin.
  virtual void GetNodeLocation(const LinkNodetyp& node, TqmPointRec& location) const;
  // The k-th node and its location; failed when there is none.
  bool TryGetNodeLocation(int k, TqmPointRec& location, int& index) const;
  // Appends a copy, links included, of each of the other's nodes.
  bool CopyNodesFrom(const Partyp* other);

  virtual bool WriteToFile(VersionFiletyp& file) const;
  virtual bool ReadFromFile(VersionFiletyp& file, Assemblytyp* design);

  // Fires the part's changed signal, then the design's with (design, part).
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
  virtual void SignalRepresentationChanged(TklSIGArgs* callerArgs = nullptr);
  void OnRepresentationSignal(TklEventObject* sender, TklSIGArgs* args);

  bool VisitNodes(const std::function<void(int)>& visitor) const;
  virtual bool CopyStateFrom(const Partyp& other) { return nodes_.CopyNodeStatesFrom(other.nodes_); }

  // Module start-up: the part texts and settings.
  static void Start();
  static void Stop();
  static TklText* PartText();
  static TklText* NodeText();
  // "Draw Center Lines" and "Draw Nodes", read by the drawing of parts.
  static bool DrawCenterLines();
  static bool DrawNodes();

 protected:
  void SetFamily(std::uint8_t family) { family_ = family; }

 private:
  // The design keeps the part's place in its list here.
  friend class Assemblytyp;
  friend class PartIndextyp;

  template <class List>
  void WalkAllLinked(const TklParts* filter, List& list, std::vector<bool>& listed) const;

  // The flag and the ID first, so that they take room the event object
  // leaves free at its end.
  std::uint8_t modified_ = 0;
  std::int32_t id_ = 0;
  // The index in the owner's list as the owner last set it; checked against
  // the list before use.
  int listIndex_ = 0;
  // In the room the list index leaves before the owner's address.
  std::uint8_t family_ = 0;
  Assemblytyp* owner_ = nullptr;
  std::unique_ptr<RepresentSetyp> representations_;
  // In the part itself: every part has its set, and a walk reads it for
  // every part it passes. Last, so that the part's own fields share the
  // lines they had. Mutable as it was behind a pointer: a const part hands
  // out its set.
  mutable LinkNodeSetyp nodes_;
};
