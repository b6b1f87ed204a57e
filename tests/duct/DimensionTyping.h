#pragma once
// A dimension of a dialog's dimension editor set as a user sets it: its row
// chosen, the value typed into the row's cell, Return pressed.

#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelPropertyEditor.h"

#include <gtest/gtest.h>

#include <string>

// The dimension of that name below the group, depth first; none when absent.
inline TklDimensionEntity* DimensionNamed(TklEntities* group, const std::string& name) {
  for (int i = 0; group && i < group->Count(); ++i) {
    TklEntity* item = group->Items(i);
    if (auto* dimension = dynamic_cast<TklDimensionEntity*>(item); dimension && dimension->GetName() == name)
      return dimension;
    if (TklDimensionEntity* inner = DimensionNamed(item->AsGroup(), name)) return inner;
  }
  return nullptr;
}

inline void TypeIntoDimension(TklDimensionEditor* editor, const std::string& name, const std::string& value) {
  // The editor shows what the view last painted.
  TklPlatformApplication::ProcessMessages();
  ASSERT_NE(editor, nullptr);
  TklDimensionEntity* dimension = DimensionNamed(editor->GetDimensionSource(), name);
  ASSERT_NE(dimension, nullptr) << name;
  editor->SelectDimension(dimension);
  TklPlatformEdit* edit = editor->Editor()->InPlaceEdit();
  edit->SetText(value);
  TklPlatformInput::SendKey(edit, KeyReturn);
}
