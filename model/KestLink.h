#pragma once
// Links and link nodes. A node is a connection point at a position along its
// part; each link in it names a partner part by ID, never by reference, so a
// design can be stored, copied and read again with shifted IDs. Every
// connection is held twice, once on each side, and freeing either side frees
// the other: a link's destructor looks its partner up through the owner
// design and frees it.
//
// Operations named "failed" return true on failure. Nodes and links are
// addressed from 1.

#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"
#include "model/KestOwnedList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Assemblytyp;
class LinkNodeSetyp;
class LinkNodetyp;
class Partyp;
class TklStream;
class VersionFiletyp;

// How many links of a list name each partner ID, kept beside a list that has
// grown long: whether a part already links to another is then answered
// without walking every link it has, so linking many parts to one part stays
// linear. Short lists are walked, as that is cheaper than keeping a table.
class PartnerIDCounttyp {
 public:
  static constexpr int kFromCount = 16;

  bool IsKept() const { return counts_ != nullptr; }
  void Start() { counts_ = std::make_unique<std::unordered_map<std::int32_t, int>>(); }
  // Nothing while not kept: asked on every link added or renamed.
  void Count(std::int32_t id, int delta) {
    if (counts_) CountKept(id, delta);
  }
  // Only while kept.
  bool Names(std::int32_t id) const { return counts_->find(id) != counts_->end(); }

 private:
  void CountKept(std::int32_t id, int delta);

  // Made only for a long list: most lists hold a link or two.
  std::unique_ptr<std::unordered_map<std::int32_t, int>> counts_;
};

class Linktyp : public TklEventObject {
 public:
  static constexpr std::int32_t kClassTag = 500;

  explicit Linktyp(std::int32_t linkType = 0) : linkType_(linkType) {}
  // The same partner ID and type, no node.
  static std::unique_ptr<Linktyp> CreateCopy(const Linktyp& link);
  // Frees the partner link on the other part, then leaves its node.
  ~Linktyp() override;

  virtual std::unique_ptr<Linktyp> Copy() const { return CreateCopy(*this); }
  virtual std::int32_t ClassTag() const { return kClassTag; }
  // Tells the node holding it, which counts the IDs its links name.
  void SetPartnerID(std::int32_t id);
  std::int32_t GetPartnerID() const { return partnerID_; }
  void SetNode(LinkNodetyp* node) { node_ = node; }
  LinkNodetyp* GetNode() const { return node_; }
  // The part of the owner node's set; null without node.
  Partyp* OwnerPart() const;
  std::int32_t GetLinkType() const { return linkType_; }
  // The owner node's position; 0.0 without node.
  double NodePosition() const;
  // Class name + "[ID:" + partner ID + " type:" + type + "]".
  void DumpToTranscript(TklStream& stream) const;
  // A link reports nothing of its own.
  virtual void WriteReport(const std::string& /*prefix*/, TklStream& /*stream*/) const {}
  virtual bool WriteToFile(VersionFiletyp& file) const;
  virtual bool ReadFromFile(VersionFiletyp& file);
  virtual bool CopyStateFrom(const Linktyp& /*other*/) { return true; }

 private:
  friend class LinkNodetyp;
  std::int32_t partnerID_ = 0;
  std::int32_t linkType_;
  LinkNodetyp* node_ = nullptr;
  // In its node's list: a link taken out keeps its node until freed.
  bool listed_ = false;
};

class LinkNodetyp : public TklEventObject {
 public:
  static constexpr std::int32_t kClassTag = 550;

  explicit LinkNodetyp(double position = 0.0) : position_(position) {}
  // Its position and a copy of each of its links, in order.
  static std::unique_ptr<LinkNodetyp> CreateCopyWithLinks(const LinkNodetyp& node);
  // Its position only.
  static std::unique_ptr<LinkNodetyp> CreateCopy(const LinkNodetyp& node);
  // Frees its links, last first, then leaves its set.
  ~LinkNodetyp() override;

  void SetOwnerSet(LinkNodeSetyp* set) { ownerSet_ = set; }
  LinkNodeSetyp* GetOwnerSet() const { return ownerSet_; }
  Partyp* OwnerPart() const;
  // Its part's, before its position or links change; nothing without part.
  void TellReadersBeforeChange() const;
  int IndexOfLink(const Linktyp* link) const;
  bool HasLink(const Linktyp* link) const { return IndexOfLink(link) > 0; }
  bool HasLinks() const { return !links_.empty(); }
  void FreeAllLinks();
  void FreeLink(int i);
  // Frees the link when this node holds it.
  void FreeLinkObject(Linktyp* link);
  int LinkCount() const { return static_cast<int>(links_.size()); }
  std::unique_ptr<LinkNodetyp> CopyWithLinks() const { return CreateCopyWithLinks(*this); }
  std::unique_ptr<LinkNodetyp> CopyWithoutLinks() const { return CreateCopy(*this); }
  virtual std::int32_t ClassTag() const { return kClassTag; }
  double GetPosition() const { return position_; }
  // Tells the set holding it, which keeps the positions of its nodes.
  void SetPosition(double position);
  // Null when out of range.
  Linktyp* GetLink(int i) const;
  bool TryGetLink(int i, Linktyp*& link) const;
  // The ID the link at i names, 0 when out of range. The first link's is
  // kept in the node: a pass over the IDs of many parts reads no link object
  // where a node holds one link, as most do.
  std::int32_t PartnerIDOfLink(int i) const;
  // Asks for what a pass over the partner IDs reads first (the first ID and
  // the link count), ahead of the pass: a hint, nothing is read.
  void AskForPartnerIDs() const {
    __builtin_prefetch(&firstPartnerID_);
    __builtin_prefetch(reinterpret_cast<const char*>(&links_) + sizeof(links_) - 1);
  }
  // Inverted as the design has it: false when some link names the ID.
  bool HasLinkToPartID(std::int32_t id) const;
  // Appends the link and makes this its node; its index, 0 for none.
  int AddLink(std::unique_ptr<Linktyp> link);
  // Takes the link out of the list without freeing it; null when absent.
  std::unique_ptr<Linktyp> RemoveLink(Linktyp* link);
  void OffsetPartnerIDs(std::int32_t n);
  bool FindLinkToPartID(std::int32_t id, Linktyp*& link) const;
  // Class name + "[" + link count + "]", then each link indented.
  void DumpToTranscript(TklStream& stream) const;
  // The node's name, distance, point and link count, then its links.
  void WriteReport(const std::string& prefix, TklStream& stream) const;
  bool WriteToFile(VersionFiletyp& file) const;
  bool ReadFromFile(VersionFiletyp& file, Assemblytyp* design);
  bool VisitLinks(const std::function<void(int)>& visitor) const;
  bool CopyLinkStatesFrom(const LinkNodetyp& other);
  // Counts each ID its links name into the counts (delta +1 or -1).
  void CountPartnersInto(PartnerIDCounttyp& counts, int delta) const;

  // Module start-up: the texts of the node report.
  static void Start();
  static void Stop();

 private:
  friend class Linktyp;
  void CountPartner(std::int32_t id, int delta);
  std::unique_ptr<Linktyp> Unlist(std::size_t at);

  // In its set's list, so counted by the set. First, so that it takes a
  // byte the event object leaves free at its end.
  bool counted_ = false;
  // The first link's partner ID, 0 without links: kept up to date by the
  // link as it changes, and by the list as links come and go.
  std::int32_t firstPartnerID_ = 0;
  // Most nodes hold one link: it lives in the node.
  TklOwnedList<Linktyp, 1> links_;
  double position_;
  LinkNodeSetyp* ownerSet_ = nullptr;
  PartnerIDCounttyp partners_;
  friend class LinkNodeSetyp;
};

class LinkNodeSetyp : public TklEventObject {
 public:
  explicit LinkNodeSetyp(Partyp* owner) : owner_(owner) {}
  // Frees its nodes, last first.
  ~LinkNodeSetyp() override;
  // A part's set lives in the part, yet ends where a set of its own block
  // was freed, before the part's representations: it announces its end,
  // drops its connections and frees its nodes as a freed set did, in that
  // order, and its destructor then announces nothing again.
  void EndBeforeItsPart();

  Partyp* OwnerPart() const { return owner_; }
  // The part's, before its nodes or their links change (Partyp).
  void TellReadersBeforeChange() const;
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  // Asks for the list of nodes ahead of a pass over them: a hint.
  void AskForNodes() const {
    __builtin_prefetch(&nodes_);
    __builtin_prefetch(reinterpret_cast<const char*>(&nodes_) + sizeof(nodes_) - 1);
  }
  // Appends the node and makes this its set; its index, 0 for none.
  int AddNode(std::unique_ptr<LinkNodetyp> node);
  // Takes the node out without freeing it; null when absent.
  std::unique_ptr<LinkNodetyp> RemoveNode(LinkNodetyp* node);
  int IndexOfNode(const LinkNodetyp* node) const;
  bool HasNode(const LinkNodetyp* node) const { return IndexOfNode(node) > 0; }
  void FreeAllNodes();
  void FreeNodeAt(int i);
  void FreeNode(LinkNodetyp* node);
  // From the upper index down to the lower.
  void FreeNodeRange(int a, int b);
  LinkNodetyp* GetNode(int i) const;
  bool TryGetNode(int i, LinkNodetyp*& node) const;
  // Selector 0 counts over every node, i over node i only.
  int LinkCountInRange(int selector) const;
  Linktyp* LinkInRange(int selector, int k) const;
  std::int32_t PartnerIDInRange(int selector, int k) const;
  double NodePosition(int i) const;
  void SetNodePosition(int i, double position);
  Linktyp* LinkOfNode(int i, int j) const;
  bool TryGetLinkOfNode(int i, int j, Linktyp*& link) const;
  int AddLinkToNode(int i, std::unique_ptr<Linktyp> link);
  bool RemoveLinkFromNode(int i, Linktyp* link);
  bool FindNthNode(int k, LinkNodetyp*& node, int& index) const;
  int NodeIndexLinkedTo(std::int32_t id) const;
  void OffsetPartnerIDs(std::int32_t n);
  bool FindLinkToPartID(std::int32_t id, Linktyp*& link, LinkNodetyp*& node) const;
  // The last node at the position within 1e-9; null and index 0 when none.
  LinkNodetyp* FindNodeAt(int& index, double position) const;
  // Adds the link to the node at the position; index 0 and success, with the
  // link handed back untouched, when no node is there.
  bool AddLinkAtPosition(std::unique_ptr<Linktyp>& link, int& index, double position);
  // Class name, then each node indented.
  void DumpToTranscript(TklStream& stream) const;
  bool WriteToFile(VersionFiletyp& file) const;
  bool ReadFromFile(VersionFiletyp& file, Assemblytyp* design, Partyp& part);
  bool CopyNodeStatesFrom(const LinkNodeSetyp& other);
  // Called by its nodes as their links come, go or change partner.
  void CountPartner(std::int32_t id, int delta);
  void NodeMoved(double from, double to);

 private:
  std::unique_ptr<LinkNodetyp> Unlist(std::size_t at);
  // The node holding the k-th link over the range (as LinkInRange counts),
  // k then its index there; null when there is none.
  const LinkNodetyp* NodeOfLinkInRange(int selector, int& k) const;

  static constexpr std::int32_t kNodesReservedAtMost = 64;

  // What a set keeps once it holds many nodes: the IDs their links name,
  // and the nodes' positions, so that a place where no node is is told
  // without looking at every node. Most parts have two nodes and none of it.
  struct ManyNodes {
    ManyNodes() { Partners.Start(); }
    PartnerIDCounttyp Partners;
    // Finite positions only: no other position is the same as any.
    std::multiset<double> Positions;
  };
  void KeepPosition(double position, int delta);

  Partyp* owner_;
  // A part's two nodes live in the set.
  TklOwnedList<LinkNodetyp, 2> nodes_;
  std::unique_ptr<ManyNodes> many_;
};

// A list of nodes that does not own them, addressed from 0: one connection
// point when collected by the design.
class TklLinkNodes : public TklCollection {
 public:
  TklLinkNodes() : TklCollection(typeid(LinkNodetyp)) {}
  int AddNode(LinkNodetyp* node) { return Add(node); }
  LinkNodetyp* GetNode(int i) const;
  bool ContainsNode(const LinkNodetyp* node) const;
  // Class name, then each node indented.
  void DumpNodes(TklStream& stream) const;
};

// A list of node lists; it owns the lists, never the nodes.
class TklLinkNodesSet : public TklEventObject {
 public:
  int Add(std::unique_ptr<TklLinkNodes> nodes);
  TklLinkNodes* GetNodes(int i) const;
  int Count() const { return static_cast<int>(lists_.size()); }
  bool ContainsNode(const LinkNodetyp* node) const;
  int TotalNodeCount() const;
  void DumpNodes(TklStream& stream) const;
  // Drops the lists that hold no node.
  void RemoveEmpty();
  // Keeps only the lists the test accepts.
  void KeepIf(const std::function<bool(const TklLinkNodes&)>& keep);

 private:
  std::vector<std::unique_ptr<TklLinkNodes>> lists_;
};
