#pragma once
// Interactive matching: the user picks, step by step, what a duct part is
// matched to, while the candidates are highlighted in the view: the part
// being matched aqua, its chosen (or already matched) neighbours red, the
// other parts reached from it grey. The individual command matches one part
// to one or two neighbours ("Match One Object"); the chain command walks
// the parts from a start part and matches each in turn ("Match Chain"),
// with Repeat and Auto running the rest of the chain with the same choices.
// RematchDesign matches a whole design again.

#include "commands/KelManagedCommands.h"
#include "engine/KestMatchPacket.h"
#include "drawing/KelEntity.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Assemblytyp;
class CritereonSetTyp;
class CritereonTyp;
class Partyp;
class TklEntities;
class TklMatchBarForm;
class TklPlatformComboBox;
class TklMatchChainManager;
class TklMatchDisplacement;
class TklMatchIndividualManager;
class TklMatchManager;
class TklMatchSection;
class TMatchChainDialogForm;
class TMatchOneDialogForm;

// A match command's packet: on the command's design, in the automatic mode.
class TklMatchCommandPacket : public TklMatchPacket {
 public:
  TklMatchCommandPacket(TklCommand* command, CritereonSetTyp* design);
  TklCommand* GetCommand() const { return command_; }

 private:
  TklCommand* command_;
};

class TklDuctMatchCommand : public TklManagedCommand {
 public:
  static constexpr TklColor kMatchedColor = MakeColor(0, 255, 255);
  static constexpr TklColor kChosenColor = MakeColor(255, 0, 0);
  static constexpr TklColor kReachedColor = MakeColor(128, 128, 128);

  TklDuctMatchCommand(Assemblytyp* parametric, std::uint8_t connectFlags, CritereonSetTyp* design);
  ~TklDuctMatchCommand() override;

  // Module start-up: the bars' texts and frames.
  static void StartModule();
  static void StopModule();

  CritereonSetTyp* GetDesign() const { return design_; }
  void SetDesign(CritereonSetTyp* design) { design_ = design; }
  Assemblytyp* GetParametricDesign() const { return parametric_; }
  void SetParametricDesign(Assemblytyp* design) { parametric_ = design; }
  TklMatchCommandPacket& GetPacket() const { return *packet_; }
  TklEntities* GetHighlights() const { return highlights_.get(); }
  // The parametric design is the design the window shows, whose parts stand
  // at the same indexes as the duct design's; none for a duct window.
  // The part the window shows for the duct part: the part at the same index
  // of the parametric design, else the part itself.
  virtual Partyp* ToDisplayedPart(Partyp* part) const;
  virtual void HighlightPart(Partyp* part, TklColor color);
  // The command's name says which part is being matched.
  virtual void ShowMatchMessage(const std::string& label);
  virtual void ClearHighlights();
  // The whole design matched again; the parametric design is not used.
  static int RematchDesign(Assemblytyp* parametric, CritereonSetTyp& design);

  // Finished or cancelled, the owner's display is made again without the
  // highlights.
  void OnComplete() override;
  void HandleCancel() override;

 protected:
  // The owner's display made again, the highlights first let go.
  void RedisplayOwner();
  // The highlights become the owner's displayed entities.
  void ShowHighlights(bool clearExtra);
  // The combos of the displacement and section choices.
  static void FillChoices(TklPlatformComboBox* combo, const std::vector<std::string>& names, int current);
  void FillChoiceCombos(TklMatchBarForm& bar, TklMatchManager& manager);
  // The combo's choice of the manager; negative indexes are ignored.
  static void ChooseDisplacement(TklMatchManager& manager, int index);
  static void ChooseSection(TklMatchManager& manager, int index);

 private:
  Assemblytyp* parametric_;
  CritereonSetTyp* design_;
  std::unique_ptr<TklMatchCommandPacket> packet_;
  TklOwnedEntity<TklEntities> highlights_;
};

class TklDuctMatchIndividualCommand : public TklDuctMatchCommand {
 public:
  TklDuctMatchIndividualCommand(Assemblytyp* parametric, std::uint8_t connectFlags,
                                CritereonTyp* startPart, CritereonSetTyp* design);
  ~TklDuctMatchIndividualCommand() override;

  CritereonTyp* GetStartPart() const { return start_; }
  // 1-based in the duct design; 0 without design or part.
  int StartPartIndex() const;
  TMatchOneDialogForm* GetBar() const { return bar_; }
  TklMatchIndividualManager* GetManager() const { return manager_.get(); }

  virtual void UpdateHighlights();
  virtual void UpdateDialog();
  virtual void Match(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void CancelMatch(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void FirstChoiceChanged(int index);
  virtual void SecondChoiceChanged(int index);
  virtual void DisplacementChanged(int index);
  virtual void SectionChanged(int index);

  void FirstStart() override;

 private:
  CritereonTyp* start_;
  TMatchOneDialogForm* bar_ = nullptr;
  std::unique_ptr<TklMatchIndividualManager> manager_;
  std::vector<Partyp*> firstItems_;
  std::vector<Partyp*> secondItems_;
};

class TklDuctMatchChainCommand : public TklDuctMatchCommand {
 public:
  TklDuctMatchChainCommand(Assemblytyp* parametric, std::uint8_t connectFlags, CritereonTyp* startPart,
                           CritereonSetTyp* design);
  ~TklDuctMatchChainCommand() override;

  CritereonTyp* GetStartPart() const { return start_; }
  int StartPartIndex() const;
  TMatchChainDialogForm* GetBar() const { return bar_; }
  TklMatchChainManager* GetManager() const { return manager_.get(); }
  bool IsRepeat() const { return repeat_; }
  bool IsAuto() const { return auto_; }

  // False, with the command finished, once the chain is done.
  virtual bool Advance();
  virtual void UpdateHighlights();
  virtual void UpdateDialog();
  virtual void Match(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void CancelMatch(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void NextChanged(int) {}
  virtual void CandidateChanged(int index);
  virtual void DisplacementChanged(int index);
  virtual void SectionChanged(int index);
  virtual void RepeatClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void AutoClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  void FirstStart() override;

 private:
  CritereonTyp* start_;
  TMatchChainDialogForm* bar_ = nullptr;
  std::unique_ptr<TklMatchChainManager> manager_;
  TklMatchSection* rememberedSection_ = nullptr;
  TklMatchDisplacement* rememberedDisplacement_ = nullptr;
  bool repeat_ = false;
  bool auto_ = false;
  std::vector<Partyp*> candidateItems_;
};
