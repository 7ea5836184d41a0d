#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QVBoxLayout;

// The information page: credits, the program's name line, the copyright
// notice, web and e-mail links and what the program and reader do. The
// texts that vary between builds come from the build settings (about_texts.h).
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
