/*
 * Connects a frame to the application's toolbar-host broadcast and lets it answer by announcing
 * itself. Joining and the connection test build the same signal key and handler, so they must
 * change together. Without an application or a messenger, joining does nothing and the test
 * answers false.
 */
#include "ui/KelComponentFrame.h"

#include "foundation/KelCheckedCast.h"
#include "ui/KelApplication.h"

namespace {

TklSignalKey ToolbarHostSignal(TklApplication* application) {
  return TklSignalKey(application, TKL_OPERATION(TklApplication, BroadcastToolbarHost));
}

}  // namespace

void TklComponentFrame::JoinToolbarHost() {
  TklApplication* application = TklApplication::Instance();
  if (!application || !GetMessenger()) return;
  application->ConnectHandler(GetMessenger(), ToolbarHostSignal(application),
                              TklHandler(this, TKL_OPERATION(TklComponentFrame, AnswerToolbarHost)));
}

bool TklComponentFrame::IsJoinedToToolbarHost() const {
  TklApplication* application = TklApplication::Instance();
  if (!application || !GetMessenger()) return false;
  // The handler needs a non-const frame; the cast only serves the lookup.
  return application->IsConnected(GetMessenger(), ToolbarHostSignal(application),
                                  TklHandler(const_cast<TklComponentFrame*>(this),
                                             TKL_OPERATION(TklComponentFrame, AnswerToolbarHost)));
}

void TklComponentFrame::AnswerToolbarHost(TklEventObject*, TklSIGArgs* args) {
  // The host passes its toolbar panel second; anything else is a fault of
  // the host.
  TklObject* panel = args ? args->Item(1).Object() : nullptr;
  // Checked before the announcement, so a frame never announces itself to a host that passed no
  // panel; missing arguments raise as well.
  if (!CheckedCast<TklPlatformPanel>(panel)) throw EklInvalidTypeError("none");
  if (TklApplication* application = TklApplication::Instance())
    application->SignalComponentFrameAvailable(TklSIGArgs::TakeOne(this));
}

void TklComponentFrame::SubstituteInMenuTexts(const std::string& placeholder, const std::string& value) {
  TklComponent::SubstituteInMenuTexts(this, placeholder, value);
}
