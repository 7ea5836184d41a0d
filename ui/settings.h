#pragma once

#include <QGroupBox>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The panel in which the user states the inserted cartridge: mapper number,
// PRG, CHR and battery-RAM sizes, and the old-adapter switch. Each value is
// kept twice: as the selected list item and as a plain member that the
// requests read.
class Settings : public QGroupBox {
  Q_OBJECT

 public:
  explicit Settings(QWidget* parent);

  // Set a value and show it in its list; the lists' activated signals are
  // not involved. A byte count that no row holds changes nothing.
  void selectMmcType(int mapper);
  void selectPrgSize(int bytes);
  void selectChrSize(int bytes);
  void setMirror(int code);

  QComboBox* mmcList;
  QComboBox* prgList;
  QComboBox* chrList;
  QComboBox* ramList;
  QCheckBox* adapterCheck;
  QLabel* mmcLabel;
  QLabel* prgLabel;
  QLabel* chrLabel;
  QLabel* ramLabel;
  int32_t mapperNumber;
  int32_t prgSize;
  int32_t chrSize;
  int32_t ramSize;
  int32_t mirroring;
  bool oldAdapter;
  QVBoxLayout* labelColumn;
  QVBoxLayout* listColumn;
  QVBoxLayout* checkRow;
  QHBoxLayout* columnsRow;
  QVBoxLayout* mainLayout;

 public slots:
  void setMmcType(int type);
  void setChrSize(int index);
  void setPrgSize(int index);
  void setRamSize(int index);
  void setCheck(int index);
  int getMmcType();
  int getPrgSize();
  int getChrSize();
  int getRamSize();
  int getMirror();
  bool getCheckType();
};
