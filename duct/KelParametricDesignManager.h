#pragma once
// The design manager of the parametric windows: a duct design manager
// whose design is a parametric design. Its duct operations and its
// clipboard's copies work on the inner duct design; the selected parts are
// the wrappers, each standing for the inner part at the same index.
//
// An edit of a dimension rebuilds and re-matches the inner parts: a design
// the user welded (Weld All, or welded on opening) is welded again, so that
// no branch shows running through the main run; outlining forgets it.
//
// Non-visual apart from what the duct design manager shows.

#include "duct/KelDuctDesignManager.h"

#include <cstdint>
#include <memory>

class ParameterDuctAssemblytyp;

class TklParametricDuctDesignManager : public TklDuctDesignManager {
 public:
  explicit TklParametricDuctDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  // Declares the tables.
  static std::unique_ptr<TklParametricDuctDesignManager> Make(std::uint32_t options, TklMillisecondClock clock = {});

  const std::type_info& DesignClass() const override;
  ParameterDuctAssemblytyp* GetParametricDuctDesign() const;
  // The inner duct design; nil without a parametric design.
  Ductsetyp* GetDuctDesign() const override;
  Assemblytyp* GetParametricDesign() const override;
  // The inner parts of the selected wrappers that have a section.
  TklParts& GetSelectedDuctParts() override;
  // The inner part of the single selected wrapper.
  CritereonTyp* GetCurrentDuctPart() override;
  void WeldSelectedParts() override;
  void NotifyDesignChanged() override;

 private:
  std::unique_ptr<TklParts> selectedInner_;
};
