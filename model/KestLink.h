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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Assemblytyp;
class LinkNodeSetyp;
class LinkNodetyp;
class Partyp;
class TklStream;
class VersionFiletyp;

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
  void SetPartnerID(std::int32_t id) { partnerID_ = id; }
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
  std::int32_t partnerID_ = 0;
  std::int32_t linkType_;
  LinkNodetyp* node_ = nullptr;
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
  void SetPosition(double position) { position_ = position; }
  // Null when out of range.
  Linktyp* GetLink(int i) const;
  bool TryGetLink(int i, Linktyp*& link) const;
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

  // Module start-up: the texts of the node report.
  static void Start();
  static void Stop();

 private:
  std::vector<std::unique_ptr<Linktyp>> links_;
  double position_;
  LinkNodeSetyp* ownerSet_ = nullptr;
};

class LinkNodeSetyp : public TklEventObject {
 public:
  explicit LinkNodeSetyp(Partyp* owner) : owner_(owner) {}
  // Frees its nodes, last first.
  ~LinkNodeSetyp() override;

  Partyp* OwnerPart() const { return owner_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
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

 private:
  Partyp* owner_;
  std::vector<std::unique_ptr<LinkNodetyp>> nodes_;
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
