#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QVBoxLayout;

// The information page: credits, the program's name line, the copyright
// notice, links to the README and the guides installed with the program (or
// to a maker's web site and support address when the build names them) and
// what the program and reader do. The texts that vary between builds come
// from the build settings (about_texts.h).
class TabAbout : public QWidget {
  Q_OBJECT

 public:
  explicit TabAbout(QWidget* parent = nullptr);

  QVBoxLayout* mainLayout;
  QGroupBox* groupBox;
  QVBoxLayout* groupLayout;
  QLabel* creditsLabel;
  QLabel* nameLabel;
  QLabel* copyrightLabel;
  QLabel* webLabel;
  QLabel* emailLabel;
  QLabel* descriptionLabel;
};
