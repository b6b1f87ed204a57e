#include "foundation/KelLoadError.h"

#include <utility>

std::string TklLoadError::Text() const {
  const std::string subject = "\"" + Subject + "\"";
  switch (Failure) {
    case TklLoadFailure::None:
      return {};
    case TklLoadFailure::CannotOpen:
      return "Cannot open " + subject + ".";
    case TklLoadFailure::WrongIdentifier:
      return subject + " is not " + (Detail.empty() ? std::string("a file of this kind") : "a " + Detail + " file") +
             ".";
    case TklLoadFailure::UnsupportedVersion:
      return subject + " was written in version " + Detail + ", which this program cannot read.";
    case TklLoadFailure::Truncated:
      return subject + " is truncated: it ends at byte " + std::to_string(Offset) + ".";
    case TklLoadFailure::DamagedRecord:
      if (Line > 0) {
        return subject + " is damaged at line " + std::to_string(Line) + " (byte " + std::to_string(Offset) + ").";
      }
      return subject + " has a damaged record at byte " + std::to_string(Offset) + ".";
    case TklLoadFailure::ValueOutOfRange:
      return "The value " + Detail + " of " + subject + " is out of range; the default is used.";
  }
  return {};
}

TklLoadError TklLoadError::Of(TklLoadFailure failure, std::string subject, std::string detail) {
  TklLoadError error;
  error.Failure = failure;
  error.Subject = std::move(subject);
  error.Detail = std::move(detail);
  return error;
}
