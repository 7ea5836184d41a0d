#include "ui/app_icon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

QImage drawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;

  // Cartridge shell: a grey body, slightly narrower at the top grip.
  QPainterPath shell;
  shell.moveTo(0.16 * s, 0.06 * s);
  shell.lineTo(0.84 * s, 0.06 * s);
  shell.lineTo(0.84 * s, 0.80 * s);
  shell.lineTo(0.90 * s, 0.80 * s);
  shell.lineTo(0.90 * s, 0.96 * s);
  shell.lineTo(0.10 * s, 0.96 * s);
  shell.lineTo(0.10 * s, 0.80 * s);
  shell.lineTo(0.16 * s, 0.80 * s);
  shell.closeSubpath();
  QLinearGradient body(0, 0, s, s);
  body.setColorAt(0, QColor(150, 154, 160));
  body.setColorAt(1, QColor(92, 96, 104));
  painter.setPen(QPen(QColor(40, 42, 48), qMax<qreal>(1.0, s / 48)));
  painter.setBrush(body);
  painter.drawPath(shell);

  // Grip ridges at the top, left out at the smallest size.
  if (size >= 32) {
    painter.setPen(QPen(QColor(70, 72, 80), qMax<qreal>(1.0, s / 64)));
    for (int i = 0; i < 4; ++i) {
      const qreal y = (0.11 + 0.035 * i) * s;
      painter.drawLine(QPointF(0.24 * s, y), QPointF(0.76 * s, y));
    }
  }

  // Label: red with a light band, the sticker of the cartridge.
  const QRectF label(0.22 * s, 0.27 * s, 0.56 * s, 0.42 * s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(196, 40, 44));
  painter.drawRoundedRect(label, 0.04 * s, 0.04 * s);
  painter.setBrush(QColor(244, 232, 210));
  painter.drawRect(QRectF(label.left(), label.top() + 0.26 * s, label.width(), 0.07 * s));

  // An arrow on the label: data going to and from the cartridge.
  painter.setBrush(QColor(244, 232, 210));
  QPainterPath arrow;
  arrow.moveTo(0.50 * s, 0.30 * s);
  arrow.lineTo(0.62 * s, 0.42 * s);
  arrow.lineTo(0.55 * s, 0.42 * s);
  arrow.lineTo(0.55 * s, 0.51 * s);
  arrow.lineTo(0.45 * s, 0.51 * s);
  arrow.lineTo(0.45 * s, 0.42 * s);
  arrow.lineTo(0.38 * s, 0.42 * s);
  arrow.closeSubpath();
  painter.drawPath(arrow);

  // Gold edge contacts along the bottom.
  painter.setBrush(QColor(222, 176, 60));
  const int contacts = size >= 48 ? 9 : 5;
  const qreal left = 0.16 * s, right = 0.84 * s;
  const qreal pitch = (right - left) / contacts;
  for (int i = 0; i < contacts; ++i)
    painter.drawRect(QRectF(left + pitch * (i + 0.2), 0.84 * s, pitch * 0.6, 0.09 * s));
  painter.end();
  return image;
}

QIcon appIcon() {
  QIcon icon;
  for (int size : kAppIconSizes) icon.addPixmap(QPixmap::fromImage(drawAppIcon(size)));
  return icon;
}
