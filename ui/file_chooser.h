#pragma once

// How the pages ask the user for a file name. The pages never open a file
// dialog themselves: they hand a request to the chooser, which by default
// shows Qt's open-file or save-file dialog. Tests put a chooser of their own
// in its place, so no modal dialog ever waits for an answer there.

#include <QString>
#include <functional>

class QWidget;

struct FileRequest {
  enum Kind { OpenFile, SaveFile };
  Kind kind = OpenFile;
  QWidget* parent = nullptr;
  QString caption;
  QString directory;
  QString filter;
};

// Returns the chosen file name, or an empty text when the user cancelled.
using FileChooser = std::function<QString(const FileRequest&)>;

// Asks the installed chooser.
QString chooseFile(const FileRequest& request);

// Installs `chooser` in place of the dialogs; an empty function brings the
// dialogs back.
void setFileChooser(FileChooser chooser);
