#pragma once
// Decides which parts are matched to which neighbours and in what order,
// keeps the match options and the displacement and section-change choices of
// the matching dialogs, records every match in the parts' match links and
// runs the match adjuster for each matched pair. Whole designs, and all that
// is connected to one part, are matched in an order in which every part
// comes after the neighbours it is matched to.

#include "engine/KestEndNeighbourTable.h"
#include "engine/KestEndRecords.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CritereonSetTyp;
class Partyp;
class TklMatchDisplacement;
class TklMatchPacket;
class TklMatchSection;

class TklMatchManager : public TklEventObject {
 public:
  // Iterations of a match between two neighbours before it gives up.
  static constexpr int kBetweenIterationLimit = 30;

  TklMatchManager(TklMatchPacket* packet, const TqmMatchOptionsRec& options);
  ~TklMatchManager() override;

  virtual TklMatchPacket* GetPacket() const { return packet_; }
  virtual CritereonSetTyp* GetDesign() const;
  const TqmMatchOptionsRec& Options() const { return options_; }
  void SetOptions(const TqmMatchOptionsRec& options) { options_ = options; }

  virtual const std::vector<TklMatchDisplacement*>& DisplacementChoices() const { return displacements_; }
  virtual TklMatchDisplacement* GetDisplacement() const { return displacement_; }
  // Keeps the choice and takes its code as the displacement option.
  virtual void SetDisplacement(TklMatchDisplacement* choice);
  virtual const std::vector<TklMatchSection*>& SectionChoices() const { return sections_; }
  virtual TklMatchSection* GetSection() const { return section_; }
  virtual void SetSection(TklMatchSection* choice);

  // Adds Part and the parts it is matched to, each after its neighbours, to
  // Order; Visited holds the parts already walked. Iterative, so a long
  // chain cannot exhaust the stack.
  struct TqmMatchOrder;
  virtual void WalkNeighbours(TqmMatchOrder& order, int part) const;

  // Part (1-based) matched to Neighbour; true when the adjuster succeeded.
  virtual bool MatchPair(int neighbour, int part);
  // Part matched between two neighbours with turn and taper.
  virtual bool MatchBetween(int first, int part, int second);
  virtual bool Match(int first, int part, int second);

  // The part and every part reached from it through links to parts with a
  // section, into the part list.
  virtual void ConnectedParts(int part);
  // The match order of the parts connected to the part, or of the whole
  // design, into the part list.
  virtual void MatchConnected(int part);
  virtual void MatchAllConnected();
  // The part and the parts with a section directly linked to it.
  virtual void CollectWalkFrom(int part);
  // Matches every part of the order that has a recorded neighbour, with
  // that part's recorded choices; the number of matches that succeeded.
  virtual int RunFromPart(int part);
  virtual int RunAll();
  virtual void RefillChoices();
  // "Object-3" for the third part; empty for none.
  virtual std::string PartLabel(const Partyp* part) const;

  // The part list: design indexes.
  const std::vector<int>& PartList() const { return parts_; }

  // The part first, then the parts with a section linked to it: all that
  // are reached through such links when Whole, else the direct ones.
  static std::vector<int> SectionedParts(const CritereonSetTyp& design, int part, bool whole);

  // The automatic match of a whole design with the default options.
  static int AutoMatch(CritereonSetTyp& design);

 protected:
  // One adjuster run; tests replace it to drive the managers' bounds.
  virtual bool Adjust(int reference, int part, bool mode, bool& askOnly, bool& done, double& result,
                      const TqmMatchOptionsRec& options);
  // Shows the part again when its conduit is no longer Before.
  void ShowWhenChanged(int part, const class TklMDLMultiConduit& before) const;
  int Run(const std::vector<int>& order);

  std::vector<int> parts_;

 private:
  TklMatchPacket* packet_;
  TqmMatchOptionsRec options_;
  std::vector<TklMatchDisplacement*> displacements_;
  std::vector<TklMatchSection*> sections_;
  TklMatchDisplacement* displacement_ = nullptr;
  TklMatchSection* section_ = nullptr;
  // Filled alongside the first pair; kept for the dialogs.
  std::vector<TklMatchDisplacement*> displacements2_;
  std::vector<TklMatchSection*> sections2_;
  TklMatchDisplacement* displacement2_ = nullptr;
  TklMatchSection* section2_ = nullptr;
  // The whole-design order's view of the design's list, kept between orders.
  TklEndNeighbourTable neighbourTable_;
};

// The order that WalkNeighbours builds: parts without a recorded neighbour
// in front, newest first, then every other part after its neighbours.
struct TklMatchManager::TqmMatchOrder {
  // A part being walked, the neighbours it records and how far its walk
  // has gone.
  struct Frame {
    int Part;
    int First;
    int Second;
    int Stage;
  };

  std::vector<int> Front;
  std::vector<int> Back;
  std::vector<char> InOrder;
  std::vector<char> Visited;
  // The walk's stack, kept from one part's walk to the next.
  std::vector<Frame> Stack;
  // Every part's recorded neighbours collected at once, entry i for part i;
  // empty, the walk asks the design part by part.
  std::vector<TqmEndNeighboursRec> Neighbours;

  explicit TqmMatchOrder(int partCount)
      : InOrder(static_cast<std::size_t>(partCount) + 1, 0), Visited(static_cast<std::size_t>(partCount) + 1, 0) {}
  void AddUnique(int part);
  void InsertFrontUnique(int part);
  bool IsVisited(int part) const;
  // Part's recorded neighbours, as CritereonSetTyp::GetEndNeighbourIndexes
  // gives them.
  void NeighboursOf(const CritereonSetTyp& design, int part, int& first, int& second) const;
  std::vector<int> Parts() const;
};
