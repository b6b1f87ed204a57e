#pragma once
// Every dialog and form the program registers for translation, each made,
// shown at the size it opens with, looked at and released in turn. Frames
// are parts of the windows that hold them, not windows, and are left out.

#include "common/OffscreenEnvironment.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelTranslateComponent.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <functional>

// Runs the look over each registered form while it shows, named in the
// trace of what fails; the number of forms looked at.
inline int LookAtEachRegisteredForm(const std::function<void(TklMessengerForm& form)>& look) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  int forms = 0;
  for (int i = 0; manager && i < manager->DialogCount(); ++i) {
    auto* entry = dynamic_cast<TklTranslateFormDialog*>(manager->DialogAt(i));
    if (!entry) continue;
    SCOPED_TRACE(entry->RegisteredName());
    TklMessengerForm* form = entry->GetTranslatedInstance();
    EXPECT_NE(form, nullptr);
    if (!form) continue;
    form->Show();
    RunOffscreenEventLoopOnce();
    look(*form);
    form->Hide();
    entry->ReleaseInstance();
    RunOffscreenEventLoopOnce();
    ++forms;
  }
  return forms;
}
