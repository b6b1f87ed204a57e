/*
 * Passes text and indentation on to the transcript, if there is one, and turns each vertex into a
 * labelled point line.
 */
#include "views/KelGeometryDumpStream.h"

#include "foundation/KelTranscript.h"

void StreamDatatyp::WriteLine(const std::string& text) {
  if (transcript_) transcript_->WriteLine(text);
}

void StreamDatatyp::WriteText(const std::string& text) {
  if (transcript_) transcript_->Write(text);
}

void StreamDatatyp::NewLine() {
  if (transcript_) transcript_->NewLine();
}

void StreamDatatyp::Indent() {
  if (transcript_) transcript_->Indent();
}

void StreamDatatyp::Unindent() {
  if (transcript_) transcript_->Outdent();
}

void StreamDatatyp::WritePoint(const TqmPointRec& point) {
  if (transcript_) {
    if (threeD_) transcript_->WriteLabelledPoint("", point, true);
    else transcript_->WriteLabelledPoint2D("", point, true);
  }
  // Kept even without a transcript, so LastPoint does not depend on one.
  last_ = point;
  pointValid_ = true;
}
