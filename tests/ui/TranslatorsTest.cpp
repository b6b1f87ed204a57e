/*
 * Checks which texts are gathered from each kind of component and how translations get back into
 * forms. The first test registers TTranslatorsForm, gathers and sorts, then compares the entry's
 * children with a table by index, so the constructor and the table must keep the same order. It
 * then translates two texts and looks at a newly created form and at the entry's own instance. The
 * second test uses no component keys and translates a component tree by its native wording.
 */
#include "TranslationFixture.h"
#include "UiEnvironment.h"

#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelFileDialogs.h"
#include "ui/KelTranslationManager.h"

#include <memory>

// One component of every kind a translator handles, in design order. Outside
// any namespace: the class name starts the keys.
class TTranslatorsForm : public TklMessengerForm {
 public:
  explicit TTranslatorsForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
    Add<TklPlatformLabel>("Label");
    Add<TklPlatformCheckBox>("Check");
    Add<TklPlatformGroupBox>("Group");
    auto* pages = Add<TklPlatformPageControl>("Pages");
    // The sheet moves from the form, the parent Add gave it, to the pages; its owner is still the
    // form.
    Add<TklPlatformTabSheet>("Sheet")->SetParent(pages);
    Add<TklPlatformMenuItem>("Item");
    Add<TklPlatformButton>("Button");
    Add<TklPlatformRadioButton>("Radio");
    Add<TklPlatformToolButton>("Tool");
    Add<TOpenDialog>("Open");
    Add<TSaveDialog>("Save");
  }
  void Clicked(TklPlatformComponent*, TklPlatformEventArgs&) {}

 private:
  template <class T>
  T* Add(const std::string& name) {
    auto* component = new T(this);
    component->SetName(name);
    // Decided at compile time, so SetParent is not instantiated for types that are not controls.
    if constexpr (std::is_base_of_v<TklPlatformControl, T>) component->SetParent(this);
    component->SetCaption(name + " caption");
    component->SetHint(name + " hint");
    // Each component gets a handler, so the test can tell a cleared event from one that was never
    // set.
    component->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TTranslatorsForm, Clicked)));
    return component;
  }
};

namespace {

struct TranslatorCase {
  const char* Component;
  std::vector<std::string> Properties;
};

}  // namespace

TEST_F(TranslationTest, EachTranslatorMakesItsTextsAndClearsItsEvents) {
  TklTranslationManager& manager = *TklTranslationManager::Instance();
  EXPECT_EQ(manager.ClassifierCount(), 11);
  // The class may already be registered when the tests are repeated in one process, so the entry
  // is looked up first.
  auto* entry = static_cast<TklTranslateFormDialog*>(manager.FindDialogForClass(typeid(TTranslatorsForm)));
  if (!entry) entry = manager.RegisterFormClass<TTranslatorsForm>();
  manager.GatherAllTexts();
  manager.SortAll();
  // Properties are in text index order. Pages expects none although Add gives it a caption and a
  // hint, and Tool expects only its hint.
  const std::vector<TranslatorCase> cases{
      {"Label", {"Caption"}},         {"Check", {"Caption"}},          {"Group", {"Caption"}},
      {"Pages", {}},                  {"Sheet", {"Caption"}},          {"Item", {"Caption", "Hint"}},
      {"Button", {"Caption", "Hint"}}, {"Radio", {"Caption", "Hint"}}, {"Tool", {"Hint"}},
      {"Open", {"Title"}},            {"Save", {"Title"}}};
  ASSERT_EQ(entry->ChildCount(), static_cast<int>(cases.size()));
  EXPECT_EQ(entry->TextCount(), 1);  // the form's caption
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TklTranslateComponent* child = entry->ChildAt(static_cast<int>(i));
    const TranslatorCase& c = cases[i];
    ASSERT_EQ(child->TextCount(), static_cast<int>(c.Properties.size())) << c.Component;
    for (std::size_t p = 0; p < c.Properties.size(); ++p) {
      const TklComponentText* text = child->TextAt(static_cast<int>(p));
      EXPECT_EQ(text->GetKey(), std::string("TTranslatorsForm.") + c.Component + "." + c.Properties[p]);
      // Title takes the caption branch: the native text of Save.Title is "Save caption".
      EXPECT_EQ(text->GetNativeText(), std::string(c.Component) + (c.Properties[p] == "Hint" ? " hint" : " caption"));
      EXPECT_EQ(manager.FindTextSorted(text->GetKey()), text);
    }
  }
  // Translated by position; the gathering instance's events were cleared.
  manager.FindTextSorted("TTranslatorsForm.Save.Title")->SetTranslatedText("Sprache speichern");
  manager.FindTextSorted("TTranslatorsForm.Tool.Hint")->SetTranslatedText("Werkzeug");
  std::unique_ptr<TTranslatorsForm> form(TklMessengerForm::Create<TTranslatorsForm>(nullptr));
  auto* save = dynamic_cast<TSaveDialog*>(form->FindComponent("Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Title(), "Sprache speichern");
  EXPECT_EQ(form->FindComponent("Tool")->Hint(), "Werkzeug");
  // Tool has no caption text, so its caption stays as designed.
  EXPECT_EQ(form->FindComponent("Tool")->Caption(), "Tool caption");
  // A form created for use keeps its handlers; the entry's own instance below must have lost them.
  EXPECT_TRUE(form->FindComponent("Button")->OnClick());
  TklMessengerForm* shown = entry->GetTranslatedInstance();
  for (const char* name : {"Check", "Item", "Button", "Radio", "Tool"})
    EXPECT_FALSE(shown->FindComponent(name)->OnClick()) << name;
  EXPECT_EQ(shown->FindComponent("Save")->Caption(), "Sprache speichern");
  // `shown` must not be used after this; the event loop then runs to finish the posted release.
  entry->ReleaseInstance();
  RunEventLoopOnce();
}

TEST_F(TranslationTest, DialogTextsTranslateByNativeText) {
  TklGlobalText::Find("CANCEL_DLG_TXT")->SetTranslatedText("Abbrechen");
  TklPlatformPanel panel(nullptr);
  auto* cancel = new TklPlatformButton(&panel);
  cancel->SetCaption("Cancel");
  // A plain component in between puts the menu item two levels down, so the walk must go beyond
  // the panel's direct children. No parent is set here, only owners.
  auto* holder = new TklPlatformComponent(&panel);
  auto* deep = new TklPlatformMenuItem(holder);
  deep->SetCaption("Cancel");
  auto* other = new TklPlatformButton(&panel);
  // Matches no dialog text, so it must stay unchanged.
  other->SetCaption("Other");
  TklTranslationManager::Instance()->TranslateTreeByDialogTexts(&panel);
  EXPECT_EQ(cancel->Caption(), "Abbrechen");
  EXPECT_EQ(deep->Caption(), "Abbrechen");
  EXPECT_EQ(other->Caption(), "Other");
}
