#include "ui/close_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A warning with the two answers; Escape and the title bar's close button
// keep the window open.
CloseAnswer showMessageBox(const CloseQuestion& question) {
  QMessageBox box(QMessageBox::Warning, question.title, question.text, QMessageBox::NoButton, question.parent);
  QPushButton* wait = box.addButton(question.closeWhenEnded, QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton(question.keepOpen, QMessageBox::RejectRole);
  box.setDefaultButton(wait);
  box.setEscapeButton(keep);
  box.exec();
  return box.clickedButton() == wait ? CloseAnswer::CloseWhenEnded : CloseAnswer::KeepOpen;
}

CloseAsker& installed() {
  static CloseAsker asker;
  return asker;
}

}  // namespace

CloseAnswer askBeforeClosing(const CloseQuestion& question) {
  const CloseAsker& asker = installed();
  return asker ? asker(question) : showMessageBox(question);
}

void setCloseAsker(CloseAsker asker) { installed() = std::move(asker); }
