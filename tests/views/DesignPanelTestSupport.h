#pragma once
// What the design panel and frame tests share: a design of line parts that
// can be told to fail writing, a panel on a form with its design manager,
// and a catcher that answers the next message box with a button.

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelCADStream.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"
#include "views/KelDesignCADPanel.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A line along x from the origin, one long; its writing can be made to fail.
class PanelLinePart : public Partyp {
 public:
  explicit PanelLinePart(double origin = 0.0) : origin_(origin) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<PanelLinePart>(); }
  bool WriteToFile(VersionFiletyp& file) const override { return failWrite || Partyp::WriteToFile(file); }
  void DrawRepresentation(TklCADStream& stream) override {
    stream.DrawLine(TqmPointRec().Make(origin_, 0, 0), TqmPointRec().Make(origin_ + 1, 0, 0));
  }
  bool failWrite = false;

 private:
  double origin_;
};

class PanelLineDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<PanelLineDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<PanelLinePart>(); }
  std::string GetDescription() const override { return description; }
  PanelLinePart* AddLine(double origin) {
    auto part = std::make_unique<PanelLinePart>(origin);
    PanelLinePart* added = part.get();
    AddPart(std::move(part));
    return added;
  }
  std::string description;
};

// A design panel 200 x 100 on a form, showing a design of two lines that
// the panel owns, its manager keeping an undo ring.
class DesignPanelFixture : public ::testing::Test {
 protected:
  DesignPanelFixture() {
    form_ = std::make_unique<TklPlatformForm>(nullptr);
    form_->Widget()->resize(200, 100);
    panel_ = TklDesignCADPanel::Create(form_.get());
    panel_->SetParent(form_.get());
    panel_->SetAlign(TklAlign::Client);
    panel_->Widget()->resize(200, 100);
    design_ = new PanelLineDesign;
    design_->AddLine(0);
    design_->AddLine(5);
    panel_->SetDesignManager(TklDesignManager::CreateFor(design_, TklDesignManager::kUndoOption));
  }
  ~DesignPanelFixture() override {
    TklPlatformModalDriver::Clear();
    delete panel_;
  }
  TklDesignManager& Manager() const { return *panel_->GetDesignManager(); }
  TklOperation* Operation(const std::string& name) const {
    TklOperations& operations = *panel_->GetOperations();
    for (int i = 0; i < operations.Count(); ++i)
      if (operations.GetOperation(i)->HasName(name)) return operations.GetOperation(i);
    ADD_FAILURE() << "no operation " << name;
    return nullptr;
  }
  bool Enabled(const std::string& name) const { return Operation(name)->IsEnabled(); }
  bool Holds(const std::string& name) const {
    TklConditions& conditions = *panel_->GetConditions();
    for (int i = 0; i < conditions.Count(); ++i)
      if (conditions.GetCondition(i)->Name() == name) return conditions.GetCondition(i)->Evaluate();
    ADD_FAILURE() << "no condition " << name;
    return false;
  }

  std::unique_ptr<TklPlatformForm> form_;
  TklDesignCADPanel* panel_ = nullptr;
  PanelLineDesign* design_ = nullptr;
};

// Answers the next message box with the named button and keeps its text.
class NextMessage {
 public:
  explicit NextMessage(const char* button) : text_(std::make_shared<std::string>()) {
    auto held = text_;
    TklPlatformModalDriver::DriveNextForm([held, button](TklPlatformForm& form) {
      *held = static_cast<TklMessageForm&>(form).ClipboardText();
      auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button));
      ASSERT_NE(pressed, nullptr) << button;
      pressed->Click();
    });
  }
  const std::string& Text() const { return *text_; }
  bool Says(const std::string& wording) const { return text_->find(wording) != std::string::npos; }

 private:
  std::shared_ptr<std::string> text_;
};
