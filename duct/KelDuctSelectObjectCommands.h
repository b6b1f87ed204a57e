#pragma once
// The duct window's variants of the framework's selection, move, duplicate
// and unlink commands: the selection runs only under a duct design manager;
// after a move or an unlink every part goes back to its outline before the
// display is made again, after a duplicate the display is made again.

#include "commands/moves/KelPartMovePointSelect.h"
#include "commands/selection/KelSelectMultipleObjects.h"

#include <cstdint>

class TSelectDimensionForm;

class TklDuctSelectMultipleObjectsCommand : public TklSelectMultipleObjectsCommand {
 public:
  // The form's combo box and the form as dialog form (none: neither).
  TklDuctSelectMultipleObjectsCommand(std::uint8_t selectionMode, std::uint8_t connectFlags,
                                      TSelectDimensionForm* form);
  // Any owner that is not a duct design manager is taken as none.
  void SetOwner(TklDesignManager* owner) override;
};

class TklDuctPartMovePointSelectCommand : public TklPartMovePointSelectCommand {
 public:
  using TklPartMovePointSelectCommand::TklPartMovePointSelectCommand;
  void OnComplete() override;
};

class TklDuctPartUnlinkPointSelectCommand : public TklPartUnlinkPointSelectCommand {
 public:
  using TklPartUnlinkPointSelectCommand::TklPartUnlinkPointSelectCommand;
  void OnComplete() override;
};

// Its completion makes the display again, as the framework's does.
class TklDuctPartDuplicatePointSelectCommand : public TklPartDuplicatePointSelectCommand {
 public:
  using TklPartDuplicatePointSelectCommand::TklPartDuplicatePointSelectCommand;
};
