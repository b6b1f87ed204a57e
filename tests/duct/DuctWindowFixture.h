#pragma once
// A duct window without a screen: a duct design, a duct design manager
// running its selection command, a view that records what it is shown, and
// the part designer replaced by a spy that answers as the test says.

#include "PartDesignFixture.h"
#include "RecordingCADSystem.h"
#include "SnapTestSupport.h"
#include "commands/KelOperations.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelNodeEntity.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"
#include "model/KestLink.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"

#include <cmath>
#include <memory>
#include <string>

class DesignerSpyManager : public TklDuctDesignManager {
 public:
  using TklDuctDesignManager::TklDuctDesignManager;
  bool RunPartDesigner(Assemblytyp&, CritereonTyp& part, bool cancelAllowed, bool matchEnabled,
                       int& matchKind) override {
    ++Runs;
    EditedName = part.GetName();
    CancelAllowed = cancelAllowed;
    MatchEnabled = matchEnabled;
    KindGiven = matchKind;
    matchKind = KindChosen;
    return Accept;
  }
  int Runs = 0;
  std::string EditedName;
  bool CancelAllowed = true;
  bool MatchEnabled = false;
  int KindGiven = -1;
  int KindChosen = 0;
  bool Accept = false;
};

struct DuctWindow {
  DuctWindow() {
    manager = TklOperationsObject::Create<DesignerSpyManager>(0u);
    manager->AttachDesign(&design);
    manager->SetCADSystem(&cad);
    manager->StartDimensionSelectCommand(nullptr);
  }
  ~DuctWindow() { TklPlatformModalDriver::Clear(); }
  DuctPartyp* Part(int i) const { return design.GetDuctPart(i); }
  TklAction* Act() { return manager->GetCurrentCommand()->GetAction(); }
  // The marker of the node among the entities the view can pick.
  TklNodeEntity* Marker(LinkNodetyp* node) {
    return FindEntityWhere<TklNodeEntity>(manager->GetSelectableEntities(),
                                          [node](TklNodeEntity& e) { return e.Owner() == node; });
  }
  TklOperation* Operation(const std::string& name) const {
    TklOperations& operations = *manager->GetOperations();
    for (int i = 0; i < operations.Count(); ++i)
      if (operations.GetOperation(i)->HasName(name)) return operations.GetOperation(i);
    return nullptr;
  }
  void Select(std::initializer_list<int> indexes) {
    TklParts parts;
    for (int i : indexes) parts.AddPart(design.GetPart(i));
    manager->SetSelectedParts(parts);
  }

  Ductsetyp design;
  RecordingCADSystem cad;
  std::unique_ptr<DesignerSpyManager> manager;
};

// Answers the next question box with the button and keeps its text.
inline std::shared_ptr<std::string> AnswerQuestion(const char* button) {
  auto text = std::make_shared<std::string>("(none asked)");
  TklPlatformModalDriver::DriveNextForm([text, button](TklPlatformForm& form) {
    if (auto* message = dynamic_cast<TklPlatformLabel*>(form.FindComponent("Message"))) *text = message->Caption();
    dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
  });
  return text;
}

inline void ExpectAt(const TqmXYZArray& p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-6);
  EXPECT_NEAR(p[1], y, 1e-6);
  EXPECT_NEAR(p[2], z, 1e-6);
}
