#include "ui/file_chooser.h"

#include <QFileDialog>

namespace {

// Qt's own dialogs, with no selected filter and no options.
QString showFileDialog(const FileRequest& request) {
  if (request.kind == FileRequest::SaveFile)
    return QFileDialog::getSaveFileName(request.parent, request.caption, request.directory, request.filter);
  return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory, request.filter);
}

FileChooser& installed() {
  static FileChooser chooser;
  return chooser;
}

}  // namespace

QString chooseFile(const FileRequest& request) {
  const FileChooser& chooser = installed();
  return chooser ? chooser(request) : showFileDialog(request);
}

void setFileChooser(FileChooser chooser) { installed() = std::move(chooser); }
