// Return typed in an edit of each of the program's dialogs that has one, as
// a person types it: the dialog shown modally, the text cursor put in the
// edit, a value typed and Return pressed. The dialog closes with OK, its
// default, having taken the value; only an edit that acts on its value at
// once keeps the key, and the dialog stays open with the value taken. A
// dialog without a default (the e-mail question) stays open too.

#include "DimensionTyping.h"
#include "commands/dialogs/KelRotateDesignForm.h"
#include "commands/moves/KelAxialPartUtility.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelColor.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelPartEditForm.h"
#include "duct/KelSpecialForm.h"
#include "duct/KelVectorInputForm.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "patterns/KelPrintRangeDlg.h"
#include "patterns/KelPrinterPagesDlg.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelLobsterPart.h"
#include "shell/KelColorDialog.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelIntegerInputDlg.h"
#include "shell/KelOpenNewDesignForm.h"
#include "shell/options/KelOptionPages.h"
#include "shell/options/KelOptionsForm.h"
#include "shell/web/KelConfirmEmailUpdateDlg.h"
#include "special/KelDXFDuctImportDlg.h"
#include "ui/KelNumEdit.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelOpenApplicationForm.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTextInputDialog.h"
#include "ui/KelTranslateForm.h"
#include "views/KelPartLinearNodeCreationForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace arc_test_every_dialog_edit_return {
namespace {

// What the dialogs work on while one runs: a design, the node utility, a
// folder to browse, and what a dialog changed that is put back afterwards.
struct DialogScene {
  Ductsetyp Design;
  TklAxialPartUtility Utility;
  TemporaryFolder Folder;
  // Run after the run, last first, before the dialog goes.
  std::vector<std::function<void()>> Leave;
  // The program's one dialog (Options): it stays.
  bool Shared = false;
};

struct EditReturnCase {
  const char* Name;
  // The dialog, made and ready to show.
  std::function<TklMessengerForm*(DialogScene&)> Make;
  // The edit the text cursor goes to, once the dialog shows.
  std::function<TklPlatformEdit*(TklMessengerForm&)> Edit;
  const char* Typed;
  // Return closes the dialog with OK; else the edit keeps the key.
  bool Closes;
  // What the value typed did, looked at once the run is over.
  std::function<void(DialogScene&, TklMessengerForm&)> Took;
};

// A failing case named by its name, not its bytes.
void PrintTo(const EditReturnCase& c, std::ostream* out) { *out << c.Name; }

template <class Dialog>
Dialog& As(TklMessengerForm& form) {
  return dynamic_cast<Dialog&>(form);
}

template <class Control>
Control* Named(TklMessengerForm& form, const char* name) {
  return dynamic_cast<Control*>(form.FindComponent(name));
}

// Where the keyboard delivers a key while the control has the focus.
QWidget* KeyTarget(TklPlatformControl* control) {
  QWidget* target = control->Widget();
  while (target->focusProxy()) target = target->focusProxy();
  return target;
}

void SendKey(TklPlatformControl* control, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(KeyTarget(control), &press);
}

// Replaces what the edit holds: its text selected, then a key a character.
// A printable character's key is its upper-case code.
void Type(TklPlatformEdit* edit, const std::string& text) {
  edit->SelectAll();
  for (const char c : text) {
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    SendKey(edit, std::toupper(static_cast<unsigned char>(c)), upper ? Qt::ShiftModifier : Qt::NoModifier,
            QString(QChar(c)));
  }
}

// Keeps a setting's value and puts it back when the scene leaves.
void KeepSetting(DialogScene& scene, TklGlobalVariable* setting) {
  ASSERT_NE(setting, nullptr);
  scene.Leave.push_back([setting, text = setting->ValueText()] { setting->SetValueText(text); });
}

TklGlobalVariable* Setting(const std::string& name) {
  return TklGlobalVariableManager::Current()->FindByName(name);
}

// The translation of a global text before the run, put back afterwards:
// none when it showed the native text.
void KeepTranslation(DialogScene& scene, TklBaseText* text) {
  const std::string before = text->GetTranslatedText() == text->GetNativeText() ? "" : text->GetTranslatedText();
  scene.Leave.push_back([text, before] { text->SetTranslatedText(before); });
}

constexpr const char* kTranslated = "TRANSLATE_STR";

const std::vector<EditReturnCase>& Cases() {
  static const std::vector<EditReturnCase> cases{
      {"PrintPagesFrom",
       [](DialogScene&) {
         auto* dialog = TklMessengerForm::Create<TklPrintRangeDlg>(nullptr);
         dialog->SetPageCount(5);
         return dialog;
       },
       [](TklMessengerForm& form) { return As<TklPrintRangeDlg>(form).FromEdit; }, "2", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_EQ(As<TklPrintRangeDlg>(form).FromPage(), 2);
         EXPECT_EQ(As<TklPrintRangeDlg>(form).ToPage(), 5);
       }},
      {"PrintPagesTo",
       [](DialogScene&) {
         auto* dialog = TklMessengerForm::Create<TklPrintRangeDlg>(nullptr);
         dialog->SetPageCount(5);
         return dialog;
       },
       [](TklMessengerForm& form) { return As<TklPrintRangeDlg>(form).ToEdit; }, "4", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_EQ(As<TklPrintRangeDlg>(form).FromPage(), 1);
         EXPECT_EQ(As<TklPrintRangeDlg>(form).ToPage(), 4);
       }},
      {"PrinterPagesArrangement",
       [](DialogScene&) {
         auto* dialog = TklMessengerForm::Create<TklPrinterPagesDlg>(nullptr);
         dialog->AutoArrangeCheckBox->SetChecked(false);
         return dialog;
       },
       [](TklMessengerForm& form) { return As<TklPrinterPagesDlg>(form).WideEdit; }, "3", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_TRUE(As<TklPrinterPagesDlg>(form).IsOK());
         EXPECT_EQ(As<TklPrinterPagesDlg>(form).WideEdit->iValue(), 3);
       }},
      {"TextInput", [](DialogScene&) { return TklMessengerForm::Create<TTextInputDlg>(nullptr); },
       [](TklMessengerForm& form) { return As<TTextInputDlg>(form).TextEdit; }, "Dansk", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_TRUE(As<TTextInputDlg>(form).Result());
         EXPECT_EQ(As<TTextInputDlg>(form).GetInputText(), "Dansk");
       }},
      {"NumericInput", [](DialogScene&) { return TklMessengerForm::Create<TNumericInputDlg>(nullptr); },
       [](TklMessengerForm& form) { return As<TNumericInputDlg>(form).NumberEdit(); }, "12.5", true,
       [](DialogScene&, TklMessengerForm& form) { EXPECT_DOUBLE_EQ(As<TNumericInputDlg>(form).GetValue(), 12.5); }},
      {"IntegerInput", [](DialogScene&) { return TklMessengerForm::Create<TIntegerInputDlg>(nullptr); },
       [](TklMessengerForm& form) { return As<TIntegerInputDlg>(form).NumberEdit; }, "7", true,
       [](DialogScene&, TklMessengerForm& form) { EXPECT_EQ(As<TIntegerInputDlg>(form).Value(), 7); }},
      {"VectorInput", [](DialogScene&) { return TklMessengerForm::Create<TVectorInputDlg>(nullptr); },
       [](TklMessengerForm& form) { return Named<TklPlatformEdit>(form, "VectorEdit"); }, "1, 2, 3", true,
       [](DialogScene&, TklMessengerForm& form) {
         const TqmVectorRec vector = As<TVectorInputDlg>(form).GetVector();
         EXPECT_DOUBLE_EQ(vector.X, 1);
         EXPECT_DOUBLE_EQ(vector.Y, 2);
         EXPECT_DOUBLE_EQ(vector.Z, 3);
       }},
      {"RotateObjects", [](DialogScene&) { return TklMessengerForm::Create<TRotateDesignForm>(nullptr); },
       [](TklMessengerForm& form) { return As<TRotateDesignForm>(form).AngleEdit; }, "30", true,
       [](DialogScene&, TklMessengerForm& form) { EXPECT_DOUBLE_EQ(As<TRotateDesignForm>(form).GetAngle(), 30); }},
      {"CreateNode",
       [](DialogScene& scene) {
         // A part with a node at each end.
         DuctPartyp* part = scene.Design.GetDuctPart(scene.Design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100)));
         EXPECT_EQ(part->NodeCount(), 2);
         scene.Utility.SetPart(part);
         scene.Utility.SetDatumNode(part->GetNode(1));
         auto* dialog = TklMessengerForm::Create<TPartLinearNodeCreationForm>(nullptr);
         dialog->SetUtility(&scene.Utility);
         scene.Leave.push_back([dialog] { dialog->SetUtility(nullptr); });
         return dialog;
       },
       [](TklMessengerForm& form) { return As<TPartLinearNodeCreationForm>(form).DistanceEdit; }, "250", true,
       [](DialogScene& scene, TklMessengerForm&) {
         DuctPartyp* part = scene.Design.GetDuctPart(1);
         ASSERT_EQ(part->NodeCount(), 3);
         EXPECT_GT(part->FindNodeAtDistance(250.0), 0);
       }},
      {"OpenNewDesign",
       [](DialogScene& scene) {
         // The design space OK remembers goes back to the one at start.
         scene.Leave.push_back([] { TOpenNewDesignForm::StopModule(); });
         return TklMessengerForm::Create<TOpenNewDesignForm>(nullptr);
       },
       [](TklMessengerForm& form) { return As<TOpenNewDesignForm>(form).XEdit; }, "2000", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_DOUBLE_EQ(As<TOpenNewDesignForm>(form).DesignSpace().X, 2000);
         EXPECT_DOUBLE_EQ(TOpenNewDesignForm::RememberedDesignSpace().X, 2000);
       }},
      {"Colour", [](DialogScene&) { return TklMessengerForm::Create<TklColorDialog>(nullptr); },
       [](TklMessengerForm& form) { return As<TklColorDialog>(form).RedEdit; }, "200", true,
       [](DialogScene&, TklMessengerForm& form) { EXPECT_EQ(ColorRedByte(As<TklColorDialog>(form).Color()), 200); }},
      {"Options",
       [](DialogScene& scene) {
         scene.Shared = true;
         KeepSetting(scene, Setting("Report Decimals"));
         TOptionsForm* options = TOptionsForm::Instance();
         TklOptionsFrame* page = options->FindPage(
             [](const TklOptionsFrame* each) { return dynamic_cast<const TklReportOptionsFrame*>(each) != nullptr; });
         options->OptionsPageControl->SetActivePage(page->Sheet());
         return options;
       },
       [](TklMessengerForm& form) {
         TklOptionsFrame* page = As<TOptionsForm>(form).FindPage(
             [](const TklOptionsFrame* each) { return dynamic_cast<const TklReportOptionsFrame*>(each) != nullptr; });
         return dynamic_cast<TklReportOptionsFrame*>(page)->ReportDecimalsEdit;
       },
       "5", true,
       [](DialogScene&, TklMessengerForm&) { EXPECT_EQ(Setting("Report Decimals")->ValueText(), "5"); }},
      {"OpenApplication",
       [](DialogScene& scene) {
         KeepSetting(scene, TOpenApplicationForm::SelectedApplicationSetting());
         KeepSetting(scene, TOpenApplicationForm::SelectedMacroSetting());
         return TklMessengerForm::Create<TOpenApplicationForm>(nullptr);
       },
       [](TklMessengerForm& form) { return Named<TklPlatformEdit>(form, "ApplicationEdit"); }, "viewer", true,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_EQ(As<TOpenApplicationForm>(form).CommandLineFor(), "viewer");
         EXPECT_EQ(TOpenApplicationForm::SelectedApplicationSetting()->Value(), "viewer");
       }},
      {"PartDesigner",
       [](DialogScene& scene) {
         scene.Design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
         auto* designer = TklMessengerForm::Create<TPartEditForm>(nullptr);
         designer->SetDesign(&scene.Design);
         designer->ShowPartPage();
         designer->SetPart(scene.Design.GetDuctPart(1));
         scene.Leave.push_back([designer] {
           designer->SetPart(nullptr);
           designer->SetDesign(nullptr);
         });
         return designer;
       },
       [](TklMessengerForm& form) { return As<TPartEditForm>(form).NameEdit; }, "Elbow", true,
       [](DialogScene& scene, TklMessengerForm&) { EXPECT_EQ(scene.Design.GetDuctPart(1)->GetName(), "Elbow"); }},
      // The edits that act on the value at once and keep Return for that.
      {"TranslateStoresTheTranslation",
       [](DialogScene& scene) {
         TklGlobalText* text = TklGlobalText::Find(kTranslated);
         KeepTranslation(scene, text);
         auto* editor = TklMessengerForm::Create<TklTranslateForm>(nullptr);
         for (int i = 0; i < editor->GlobalTextListBox->Count(); ++i)
           if (editor->GlobalTextOfItem(i) == text) editor->GlobalTextListBox->SetItemIndex(i);
         editor->ShowGlobalText();
         return editor;
       },
       [](TklMessengerForm& form) { return As<TklTranslateForm>(form).GlobalTranslationEdit; }, "Oversaet", false,
       [](DialogScene&, TklMessengerForm&) { EXPECT_EQ(TklGlobalText::Find(kTranslated)->GetText(), "Oversaet"); }},
      {"DXFImportTakesTheDiameter", [](DialogScene&) { return TklMessengerForm::Create<TDXFDuctImportForm>(nullptr); },
       [](TklMessengerForm& form) { return As<TDXFDuctImportForm>(form).DiameterEdit; }, "250", false,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_DOUBLE_EQ(As<TDXFDuctImportForm>(form).DiameterEdit->GetValue(), 250);
       }},
      {"DesignBrowserOpensTheFolder",
       [](DialogScene& scene) {
         std::filesystem::create_directory(scene.Folder.Path() / "parts");
         auto* browser = TklMessengerForm::Create<TDesignBrowserForm>(
             nullptr, [](std::uint32_t options) { return TklDuctDesignManager::Make(options); });
         browser->SetDirectory(scene.Folder.Path().string());
         return browser;
       },
       [](TklMessengerForm& form) { return As<TDesignBrowserForm>(form).FileEdit; }, "parts", false,
       [](DialogScene& scene, TklMessengerForm& form) {
         EXPECT_EQ(std::filesystem::path(As<TDesignBrowserForm>(form).Directory()), scene.Folder.Path() / "parts");
       }},
      {"SpecialWizardTakesTheDimension",
       [](DialogScene& scene) {
         const int a = scene.Design.AddPart(WeldFixturePart({-1000, 0, 0}, {0, 0, 0}, 300));
         const int b = scene.Design.AddPart(WeldFixturePart({0, 0, 0}, {0, 1000, 0}, 300));
         EXPECT_FALSE(scene.Design.LinkPartEnds(a, true, b, false));
         auto bend = std::make_unique<LobsterPartyp>();
         bend->SetDuctDesign(&scene.Design);
         bend->SetPartB(scene.Design.GetCriterion(b));
         bend->SetPartA(scene.Design.GetCriterion(a));
         auto* wizard = TklMessengerForm::Create<TSpecialForm>(nullptr);
         wizard->SetSpecialPart(std::move(bend));
         return wizard;
       },
       [](TklMessengerForm& form) -> TklPlatformEdit* {
         // The editor lists what the view last painted.
         TklPlatformApplication::ProcessMessages();
         TklDimensionEditor* editor = As<TSpecialForm>(form).DimensionEditor();
         TklDimensionEntity* segments = DimensionNamed(editor->GetDimensionSource(), "Segments");
         if (!segments) return nullptr;
         editor->SelectDimension(segments);
         return editor->Editor()->InPlaceEdit();
       },
       "3", false,
       [](DialogScene&, TklMessengerForm& form) {
         // The preview at once: three segments in place of the two parts,
         // five before.
         EXPECT_EQ(As<TSpecialForm>(form).GetGeneratedDesign()->PartCount(), 3);
       }},
      // No default: Return answers no question for the user.
      {"ConfirmEmailHasNoDefault",
       [](DialogScene&) { return TklMessengerForm::Create<TklConfirmEmailUpdateDlg>(nullptr); },
       [](TklMessengerForm& form) { return As<TklConfirmEmailUpdateDlg>(form).EmailEdit; }, "me@example.com", false,
       [](DialogScene&, TklMessengerForm& form) {
         EXPECT_TRUE(As<TklConfirmEmailUpdateDlg>(form).YesButton->Enabled());
       }},
  };
  return cases;
}

class EveryDialogEditReturn : public ::testing::TestWithParam<EditReturnCase> {
 protected:
  ~EveryDialogEditReturn() override { TklPlatformModalDriver::Clear(); }
};

TEST_P(EveryDialogEditReturn, PressesTheDefaultButtonUnlessTheEditActsOnTheValueAtOnce) {
  const EditReturnCase& c = GetParam();
  DialogScene scene;
  TklMessengerForm* form = c.Make(scene);
  ASSERT_NE(form, nullptr);
  bool focused = false;
  bool openAfterReturn = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    TklPlatformEdit* edit = c.Edit(*form);
    ASSERT_NE(edit, nullptr);
    shown.SetActiveControl(edit);
    focused = shown.ActiveControl() == edit;
    Type(edit, c.Typed);
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    openAfterReturn = shown.IsModal() && shown.ModalResult() == ModalResultNone;
  });
  // A dialog the run leaves open is cancelled.
  EXPECT_EQ(form->ShowModal(), c.Closes ? ModalResultOk : ModalResultCancel);
  EXPECT_TRUE(focused);
  EXPECT_EQ(openAfterReturn, !c.Closes);
  c.Took(scene, *form);
  for (auto leave = scene.Leave.rbegin(); leave != scene.Leave.rend(); ++leave) (*leave)();
  if (!scene.Shared) TklMessengerForm::ReleaseForm(form);
  // Gone before what it worked on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialogEditReturn, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace arc_test_every_dialog_edit_return
