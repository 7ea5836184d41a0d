#pragma once

// Helpers the page tests share: reading back a console line by line and
// answering the file dialogs that the pages open.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <functional>

#include "ui/console.h"

// The rule that closes a block of output, as consoleLines() shows it.
inline const QString kRule = QStringLiteral("<rule>");

// One entry per paragraph of the console. The rule "<hr><br>" shows as three
// paragraphs (an empty one, the ruler, a line break); they read "<rule>".
inline QStringList consoleLines(Console* console) {
  QStringList lines;
  bool afterRule = false;
  for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
      lines << kRule;
      afterRule = true;
      continue;
    }
    if (afterRule && (text == QString(QChar::LineSeparator) || text.isEmpty())) {
      afterRule = false;
      continue;
    }
    afterRule = false;
    lines << text;
  }
  return lines;
}

// What a file dialog looked like when it was answered.
struct SeenDialog {
  bool shown = false;
  QString caption;
  QStringList filters;
  QString directory;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Answers the next file dialog that opens: selects `file` and accepts, or
// cancels when `file` is empty. Polls until the dialog is up.
class DialogAnswer {
 public:
  explicit DialogAnswer(const QString& file) : file_(file) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }
  const SeenDialog& seen() const { return seen_; }

 private:
  void answer() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer_.stop();
    seen_.shown = true;
    seen_.caption = dialog->windowTitle();
    seen_.filters = dialog->nameFilters();
    seen_.directory = dialog->directory().absolutePath();
    seen_.mode = dialog->acceptMode();
    if (file_.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(file_);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
    }
  }

  QString file_;
  QTimer timer_;
  SeenDialog seen_;
};
