#pragma once
// Small docked input forms: a point typed by its coordinates ("Select
// Point", plain and with a length for the active part) and the group,
// dimension and value of a parametric design ("Parametric Input"). They are
// registered as translatable dialogs so that their texts reach the language
// files.
//
// Windowed: only windowed files include this header.

#include "commands/dialogs/KelPointDialogs.h"

#include <functional>
#include <utility>

class TXYZInputForm;

// Called with the form and its point when Enter is pressed in a coordinate
// edit.
using TklPointAcceptHandler = std::function<void(TXYZInputForm& form, const TqmPointRec& point)>;

class TXYZInputForm : public TklPointDialogForm {
 public:
  explicit TXYZInputForm(TklPlatformComponent* owner);
  // The coordinate edits show the point's X, Y and Z, and the point edit the
  // point.
  void SetDialogPoint(const TqmPointRec& point) override;
  const TklPointAcceptHandler& GetAcceptHandler() const { return acceptHandler_; }
  void SetAcceptHandler(TklPointAcceptHandler handler) { acceptHandler_ = std::move(handler); }

  TklFloatPropertyEdit* XEdit() const;
  TklFloatPropertyEdit* YEdit() const;
  TklFloatPropertyEdit* ZEdit() const;

  // Enter in a coordinate edit: the handler, when set, gets the point edit's
  // point.
  void EditAccept(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  static void StartModule();

 protected:
  TXYZInputForm(TklPlatformComponent* owner, int width);

 private:
  TklPointAcceptHandler acceptHandler_;
};

class TXYZActivePartForm : public TXYZInputForm {
 public:
  explicit TXYZActivePartForm(TklPlatformComponent* owner);
};

class TParametricDialogForm : public TklPointDialogForm {
 public:
  explicit TParametricDialogForm(TklPlatformComponent* owner);
};
