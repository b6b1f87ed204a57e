#pragma once
// The packet that every match run works on: the design being matched, a view
// of its own (made without a canvas) and the mode, the representation index
// whose parts take part. The duct editing commands derive their match
// command packet from it.

#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>

class CritereonSetTyp;
class TklView;

class TklMatchPacket : public TklEventObject {
 public:
  // The automatic match's mode.
  static constexpr std::int32_t kAutomaticMode = 2;

  TklMatchPacket(CritereonSetTyp* design, std::int32_t mode);
  ~TklMatchPacket() override;

  virtual CritereonSetTyp* GetDesign() const { return design_; }
  // The design is not owned.
  virtual void SetDesign(CritereonSetTyp* design) { design_ = design; }
  virtual TklView* GetView() const { return view_.get(); }
  // The packet owns its view; a null view is refused and the old one kept.
  virtual void SetView(std::unique_ptr<TklView> view);
  virtual std::int32_t GetMode() const { return mode_; }
  virtual void SetMode(std::int32_t mode) { mode_ = mode; }
  virtual void PacketHookA(std::intptr_t /*a*/, std::intptr_t /*b*/) {}
  virtual std::int32_t PacketHookB() { return 0; }
  // Part I (1-based) of the design shows the representation whose index is
  // the mode; false without a design or such a part.
  virtual bool PartShowsMode(int i) const;
  virtual std::int32_t PacketHookC(std::intptr_t /*a*/, std::intptr_t /*b*/, std::intptr_t /*c*/,
                                   std::intptr_t /*d*/, std::intptr_t /*e*/, std::intptr_t /*f*/) {
    return 0;
  }

 private:
  CritereonSetTyp* design_;
  std::unique_ptr<TklView> view_;
  std::int32_t mode_;
};
