#pragma once
// Records which parts and links of a design are freed, and in what order.

#include "model/KestAssembly.h"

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
