// The small point input forms: Enter in a coordinate edit hands the point
// edit's point to the accept handler.

#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "ui/KelPropertyEdits.h"
#include "views/KelPointInputForms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Written as a template so that both forms go through the same steps. The form type has to convert
// to TXYZInputForm, because the handler's sender is compared with the form itself.
template <class Form>
void EnterCallsTheHandlerWithThePointEditsPoint() {
  std::unique_ptr<Form> form(TklMessengerFrame::Create<Form>(nullptr));
  EXPECT_EQ(form->DialogHeight(), 25);
  std::vector<TqmPointRec> accepted;
  form->SetAcceptHandler([&](TXYZInputForm& sender, const TqmPointRec& point) {
    EXPECT_EQ(&sender, form.get());
    accepted.push_back(point);
  });
  // Setting the dialog point also fills the coordinate edits, so after (1, 2, 3) the Y edit reads
  // 2.
  form->SetDialogPoint(TqmPointRec().Make(1, 2, 3));
  EXPECT_DOUBLE_EQ(form->YEdit()->GetValue(), 2.0);
  // The point edit now differs both from the dialog point and from the 55 typed below, so (7, 8,
  // 9) can have come from nowhere else.
  form->PointEdit()->SetVector(TqmVectorRec().Make(7, 8, 9));
  for (TklFloatPropertyEdit* edit : {form->XEdit(), form->YEdit(), form->ZEdit()}) {
    // What is typed in the coordinate edit is not the point handed on.
    edit->SetText("55");
    TklPlatformInput::SendKey(edit, KeyReturn);
  }
  // One Enter in each of three edits makes three calls. The count stops the test when it is wrong,
  // since the loop below would pass on an empty list.
  ASSERT_EQ(accepted.size(), 3u);
  for (const TqmPointRec& point : accepted) {
    EXPECT_DOUBLE_EQ(point.X, 7.0);
    EXPECT_DOUBLE_EQ(point.Y, 8.0);
    EXPECT_DOUBLE_EQ(point.Z, 9.0);
  }
}

TEST(PointInputForms, EnterInACoordinateEditHandsOnThePoint) { EnterCallsTheHandlerWithThePointEditsPoint<TXYZInputForm>(); }

TEST(PointInputForms, TheActivePartFormAcceptsAsThePlainOne) {
  EnterCallsTheHandlerWithThePointEditsPoint<TXYZActivePartForm>();
}

TEST(PointInputForms, EnterWithoutHandlerDoesNothing) {
  std::unique_ptr<TXYZInputForm> form(TklMessengerFrame::Create<TXYZInputForm>(nullptr));
  EXPECT_FALSE(form->GetAcceptHandler());
  // With no handler set, the key has nothing to call and must simply return.
  TklPlatformInput::SendKey(form->XEdit(), KeyReturn);
  std::unique_ptr<TParametricDialogForm> parametric(TklMessengerFrame::Create<TParametricDialogForm>(nullptr));
  EXPECT_EQ(parametric->Caption(), "Parametric Input");
  EXPECT_NE(parametric->FindComponent("ObjectEdit"), nullptr);
}

}  // namespace
