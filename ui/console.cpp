#include "ui/console.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

Console::Console(QWidget* parent) : QTextEdit(parent) {
  setMinimumWidth(400);
  setReadOnly(true);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Base, QColor(112, 146, 190, 255));
  setPalette(palette);
  setFont(QFont(QStringLiteral("Courier"), 9));
}

void appendSeparator(Console* console) {
  console->append(QStringLiteral("<hr><br>"));
}
