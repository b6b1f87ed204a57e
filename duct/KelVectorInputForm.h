#pragma once
// A small modal form that asks for a vector: a prompt, a three-component
// vector edit, OK and Cancel. OK, or Enter in the edit, confirms; Cancel and
// closing do not.

#include "foundation/KelVector.h"
#include "ui/KelMessengerForm.h"

class TklPlatformButton;
class TklPlatformLabel;
class TklVectorPropertyEdit;

class TVectorInputDlg : public TklMessengerForm {
 public:
  explicit TVectorInputDlg(TklPlatformComponent* owner);

  // Shows the form modally, centred on the screen; true when confirmed.
  bool Execute();
  std::string GetPrompt() const;
  void SetPrompt(const std::string& text);
  TqmVectorRec GetVector() const;
  void SetVector(const TqmVectorRec& vector);

  TklPlatformLabel* PreLabel() const { return preLabel_; }
  TklVectorPropertyEdit* VectorEdit() const { return vectorEdit_; }
  TklPlatformButton* OKButton() const { return okButton_; }
  TklPlatformButton* CancelButton() const { return cancelButton_; }

  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void VectorAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  void Confirm();

  TklPlatformLabel* preLabel_;
  TklVectorPropertyEdit* vectorEdit_;
  TklPlatformButton* okButton_;
  TklPlatformButton* cancelButton_;
  bool confirmed_ = false;
};
