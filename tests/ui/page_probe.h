#pragma once

// Helpers the page tests share: reading back a console line by line and
// answering the file requests of the pages.

#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "ui/console.h"
#include "ui/file_chooser.h"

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

// No test opens a real file dialog: a request that no FileAnswer is there
// to take fails the running test and comes back cancelled.
inline void refuseFileDialogs() {
  setFileChooser([](const FileRequest& request) {
    QTest::qFail(qPrintable(QStringLiteral("a file was asked for with nobody to answer: ") + request.caption),
                 __FILE__, __LINE__);
    return QString();
  });
}

// Takes the pages' file requests while alive: records each one and answers
// it with `file` (an empty name is a cancelled dialog).
class FileAnswer {
 public:
  explicit FileAnswer(const QString& file) {
    setFileChooser([this, file](const FileRequest& request) {
      asked_ << request;
      return file;
    });
  }
  ~FileAnswer() { refuseFileDialogs(); }
  FileAnswer(const FileAnswer&) = delete;
  FileAnswer& operator=(const FileAnswer&) = delete;

  const QList<FileRequest>& asked() const { return asked_; }

 private:
  QList<FileRequest> asked_;
};
