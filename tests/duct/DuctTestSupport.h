#pragma once
// What the duct and special suites share: the next message box answered
// with OK, its text kept, a manager's operation found by name, the main
// window's design windows, the Start dialog's offer with one entry started,
// a file chosen in the next file dialog, the elbow design file, a file's
// bytes, a design's bytes as the undo ring keeps them, the questions of a
// close answered as a user, the representation a design's parts show, the
// weld each part shows and the standard view a window shows.

#include "commands/managers/KelDesignManager.h"
#include "commands/KelOperations.h"
#include "drawing/KelView.h"
#include "drawing/KelViewManager.h"
#include "common/ModuleEnvironment.h"
#include "engine/KestDuct.h"
#include "engine/weld/WeldTaskTestSupport.h"
#include "model/KelMemoryClipboard.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPageControl.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelStartOperationDlg.h"
#include "ui/KelMessageDialog.h"
#include "views/KelDesignCADPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<std::string> NextMessageText() {
  auto text = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  return text;
}

// Nil when the manager has no operation of that name.
inline TklOperation* OperationNamed(TklDesignManager& manager, const std::string& name) {
  TklOperations& operations = *manager.GetOperations();
  for (int i = 0; i < operations.Count(); ++i)
    if (operations.GetOperation(i)->HasName(name)) return operations.GetOperation(i);
  return nullptr;
}

// The design windows of the main window, in window order.
inline std::vector<TMDICADChild*> DesignWindowsOf(const TMainForm& form) {
  std::vector<TMDICADChild*> windows;
  for (int i = 0; i < form.ClientArea->ChildCount(); ++i)
    if (auto* child = dynamic_cast<TMDICADChild*>(form.ClientArea->Child(i)); child && child->GetDesignPanel())
      windows.push_back(child);
  return windows;
}

// The one window of now that is not among before; nil unless exactly one.
inline TMDICADChild* OnlyNewWindow(const std::vector<TMDICADChild*>& before, const std::vector<TMDICADChild*>& now) {
  TMDICADChild* added = nullptr;
  for (TMDICADChild* window : now) {
    if (std::find(before.begin(), before.end(), window) != before.end()) continue;
    if (added) return nullptr;
    added = window;
  }
  return added;
}

// What the Start dialog offered, tab by tab.
struct StartOffer {
  std::vector<std::string> Tabs;
  std::vector<std::vector<std::string>> Lines;
};

// The next Start dialog: its tabs and lines kept, then the line of the
// name on the first tab started.
inline std::shared_ptr<StartOffer> StartEntryNamed(const std::string& name) {
  auto offer = std::make_shared<StartOffer>();
  TklPlatformModalDriver::DriveNextForm([offer, name](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TStartOperationDlg&>(form);
    for (int t = 0; t < dialog.CategoryTabCount(); ++t) {
      offer->Tabs.push_back(dialog.CategoryTabAt(t)->Caption());
      std::vector<std::string> lines;
      for (int i = 0; i < dialog.ListOfTab(t)->Count(); ++i) lines.push_back(dialog.ListOfTab(t)->Item(i));
      offer->Lines.push_back(lines);
    }
    TklPlatformListBox* list = dialog.ListOfTab(0);
    for (int i = 0; i < list->Count(); ++i)
      if (list->Item(i) == name) list->SetItemIndex(i);
    dialog.ShowEntry(dialog.CurrentEntry(), dialog.CurrentCategory());
    dialog.StartButton->Click();
  });
  return offer;
}

inline std::filesystem::path ElbowFixture() {
  return TestDataFolder().parent_path().parent_path() / "engine" / "data" / "weld" / "elbow.k6z";
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The next questions a window's close asks, answered as a user who keeps
// nothing: a question whether to save No, any other (leave the design,
// close its views) Yes.
inline void AnswerCloseQuestionsAsAUser() {
  for (int i = 0; i < 4; ++i)
    TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
      auto* message = dynamic_cast<TklMessageForm*>(&form);
      const std::string question = message ? message->ClipboardText() : std::string();
      const char* answer = question.find("Save") != std::string::npos ? "No" : "Yes";
      if (auto* button = dynamic_cast<TklPlatformButton*>(form.FindComponent(answer))) button->Click();
    });
}

// The design as the undo ring keeps it: a design file's bytes.
inline std::string UndoSavedForm(const Ductsetyp& design) {
  TklMemoryClipboard saved(4096);
  TklView view;
  EXPECT_TRUE(design.WriteSnapshot(saved, view).Ok());
  std::string bytes;
  for (std::size_t i = 0; i < saved.Size(); ++i) bytes.push_back(static_cast<char>(saved.ByteAt(i)));
  return bytes;
}

// What each part of the design shows: while it shows its weld, its welded
// solid's result (the cuts where it meets its neighbours included), else
// "outline".
inline std::vector<std::string> ShownWelds(const Ductsetyp& design) {
  std::vector<std::string> shown;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp& part = *design.GetDuctPart(i);
    const bool welded = part.GetShownRepresentationIndex() == DuctPartyp::kSolid && part.IsWelded() &&
                        part.Solid()->ResultPacks() != nullptr;
    shown.push_back(welded ? WeldTaskResultText(part) : std::string("outline"));
  }
  return shown;
}

// A duct design of which every part with a section (one at least) shows
// the representation.
inline bool EveryDuctPartShows(const Assemblytyp* design, int representation) {
  const auto* duct = dynamic_cast<const Ductsetyp*>(design);
  if (!duct) return false;
  int sectioned = 0;
  for (int i = 1; i <= duct->PartCount(); ++i) {
    const DuctPartyp* part = duct->GetDuctPart(i);
    if (!part || !part->HasSection()) continue;
    ++sectioned;
    if (part->GetShownRepresentationIndex() != representation) return false;
  }
  return sectioned > 0;
}

inline void ChooseFile(const std::string& name) {
  TklPlatformModalDriver::DriveNextFileDialog([name](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(name);
    dialog.PressOk();
  });
}

// Whether the window's view matrix is exactly the standard view's, as the
// view manager registered it.
inline ::testing::AssertionResult ShowsStandardView(const TMDICADChild* window, TklStandardView view) {
  if (!window || !window->GetDesignPanel()) return ::testing::AssertionFailure() << "no design panel";
  const TklViewManager& views = TklViewManager::Global();
  TqmMatrixRec shown;
  window->GetDesignPanel()->GetViewTransform(shown);
  TqmMatrixRec standard;
  views.DirectionMatrix(views.StandardViewIndex(view), standard);
  if (shown.EqualsExactly(standard)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the view is at direction " << views.IndexOfMatrix(shown) << ", not "
                                       << views.StandardViewIndex(view);
}
