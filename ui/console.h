#pragma once

#include <QTextEdit>

// The read-only log view of the cartridge page and the firmware page: a
// blue-grey text area in a small fixed-pitch font. Lines are added with the
// text view's own append(), one paragraph per call.
class Console : public QTextEdit {
 public:
  explicit Console(QWidget* parent);
};

// Closes a block of output with a horizontal rule and an empty line.
void appendSeparator(Console* console);
