#pragma once
// Two designs built alike, one changed by a fast path and one by the plain
// steps it stands for: afterwards their bytes must match, and so must the
// parts and links each freed, in order.

#include "DesignFixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Names every part and link of a design and records, in order, the ones
// that go.
class DestroyRecorder : public TklEventObject {
 public:
  // Names start with the prefix, to tell designs apart.
  void Watch(Assemblytyp& design, const std::string& prefix = {}) {
    for (int i = 1; i <= design.PartCount(); ++i) {
      Partyp* part = design.GetPart(i);
      Name(part, prefix + "part " + std::to_string(i));
      for (int n = 1; n <= part->NodeCount(); ++n) {
        for (int k = 1; k <= part->LinkCountOfNode(n); ++k) {
          Name(part->GetLinkOfNode(n, k),
               prefix + "link " + std::to_string(i) + "." + std::to_string(n) + "." + std::to_string(k));
        }
      }
    }
  }
  void ObjectDestroyed(TklEventObject* object) override { gone.push_back(names_.at(object)); }

  std::vector<std::string> gone;

 private:
  void Name(TklEventObject* object, const std::string& name) {
    names_[object] = name;
    object->AddDestroyObserver(this);
  }
  std::map<const TklEventObject*, std::string> names_;
};

// Parts linked in a row, node 2 of each with node 1 of the next.
inline void LinkedChain(TestDesign& design, int parts) {
  for (int i = 1; i <= parts; ++i) design.AddTestPart({0.0, 1.0});
  for (int i = 1; i < parts; ++i) design.LinkPartNodes(i, i + 1, 2, 1);
}

// A chain of four with links beside it: two from part 1 naming part 3, one
// from part 4 naming part 1, none of them answered, and part 2 naming itself.
inline void ChainWithStrayLinks(TestDesign& design) {
  LinkedChain(design, 4);
  design.LinkNodeToPart(1, 1, 3);
  design.LinkNodeToPart(1, 2, 3);
  design.LinkNodeToPart(4, 1, 1);
  design.LinkNodeToPart(2, 1, 2);
}

// A case: how to build the design, and the indexes of the parts to list,
// 0 listing part 2 of a chain of three in another design.
struct TwinCase {
  const char* Name;
  std::function<void(TestDesign&)> Build;
  std::vector<int> Listed;
};

// Twin 0 takes the fast path, twin 1 the plain steps.
struct TwinDesigns {
  explicit TwinDesigns(const TwinCase& c) {
    for (int t = 0; t < 2; ++t) {
      c.Build(Design[t]);
      LinkedChain(Stranger[t], 3);
      Recorder[t].Watch(Design[t]);
      Recorder[t].Watch(Stranger[t], "stranger ");
      for (int i : c.Listed) List[t].AddPart(i == 0 ? Stranger[t].GetPart(2) : Design[t].GetPart(i));
    }
  }

  // Declared first, so that they outlive what they watch.
  DestroyRecorder Recorder[2];
  TestDesign Stranger[2];
  TestDesign Design[2];
  TklParts List[2];
};
