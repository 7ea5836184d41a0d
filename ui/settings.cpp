#include "ui/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "operations/size_choice.h"

namespace {

void fillList(QComboBox* list, const SizeChoice* table, int rows) {
  for (int row = 0; row < rows; ++row) list->addItem(QString::fromLatin1(table[row].label));
  list->setCurrentIndex(0);
}

// The row of the table that holds the byte count, or nullptr.
const SizeChoice* findRow(const SizeChoice* table, int rows, int bytes) {
  for (int row = 0; row < rows; ++row) {
    if (table[row].bytes == bytes) return &table[row];
  }
  return nullptr;
}

}  // namespace

Settings::Settings(QWidget* parent) : QGroupBox(tr("Settings"), parent) {
  labelColumn = new QVBoxLayout;
  listColumn = new QVBoxLayout;
  checkRow = new QVBoxLayout;
  columnsRow = new QHBoxLayout;
  mainLayout = new QVBoxLayout;

  mmcLabel = new QLabel(tr("MMC TYPE:"), this);
  prgLabel = new QLabel(tr("PRG SIZE:"), this);
  chrLabel = new QLabel(tr("CHR SIZE:"), this);
  ramLabel = new QLabel(tr("RAM SIZE:"), this);
  mmcList = new QComboBox(this);
  prgList = new QComboBox(this);
  chrList = new QComboBox(this);
  ramList = new QComboBox(this);
  adapterCheck = new QCheckBox(tr("Enable old NES adapter support"), this);
  adapterCheck->setChecked(false);
  oldAdapter = false;

  labelColumn->addWidget(mmcLabel);
  labelColumn->addWidget(prgLabel);
  labelColumn->addWidget(chrLabel);
  labelColumn->addWidget(ramLabel);
  listColumn->addWidget(mmcList);
  listColumn->addWidget(prgList);
  listColumn->addWidget(chrList);
  listColumn->addWidget(ramList);
  checkRow->addWidget(adapterCheck);
  columnsRow->addLayout(labelColumn);
  columnsRow->addLayout(listColumn);
  mainLayout->addLayout(columnsRow);
  mainLayout->addLayout(checkRow);
  setLayout(mainLayout);
  mirroring = 0;

  for (int mapper = 0; mapper < 256; ++mapper) mmcList->addItem(QString::number(mapper));
  mmcList->setCurrentIndex(0);
  mapperNumber = 0;
  fillList(prgList, prgSizeTable, kPrgSizeRows);
  prgSize = prgSizeTable[0].bytes;
  fillList(chrList, chrSizeTable, kChrSizeRows);
  chrSize = chrSizeTable[0].bytes;
  fillList(ramList, ramSizeTable, kRamSizeRows);
  ramSize = ramSizeTable[0].bytes;

  connect(mmcList, QOverload<int>::of(&QComboBox::activated), this, &Settings::setMmcType);
  connect(prgList, QOverload<int>::of(&QComboBox::activated), this, &Settings::setPrgSize);
  connect(chrList, QOverload<int>::of(&QComboBox::activated), this, &Settings::setChrSize);
  connect(ramList, QOverload<int>::of(&QComboBox::activated), this, &Settings::setRamSize);
  connect(adapterCheck, &QCheckBox::stateChanged, this, &Settings::setCheck);
}

void Settings::selectMmcType(int mapper) {
  mapperNumber = mapper;
  mmcList->setCurrentIndex(mapper);
}

void Settings::selectPrgSize(int bytes) {
  if (const SizeChoice* row = findRow(prgSizeTable, kPrgSizeRows, bytes)) {
    prgList->setCurrentIndex(row->id);
    prgSize = row->bytes;
  }
}

void Settings::selectChrSize(int bytes) {
  if (const SizeChoice* row = findRow(chrSizeTable, kChrSizeRows, bytes)) {
    chrList->setCurrentIndex(row->id);
    chrSize = row->bytes;
  }
}

void Settings::setMirror(int code) { mirroring = code; }

void Settings::setMmcType(int type) { mapperNumber = type; }

void Settings::setChrSize(int index) {
  if (index >= 0 && index < kChrSizeRows) chrSize = chrSizeTable[index].bytes;
}

void Settings::setPrgSize(int index) {
  if (index >= 0 && index < kPrgSizeRows) prgSize = prgSizeTable[index].bytes;
}

void Settings::setRamSize(int index) {
  if (index >= 0 && index < kRamSizeRows) ramSize = ramSizeTable[index].bytes;
}

void Settings::setCheck(int index) { oldAdapter = index == Qt::Checked; }

int Settings::getMmcType() { return mapperNumber; }
int Settings::getPrgSize() { return prgSize; }
int Settings::getChrSize() { return chrSize; }
int Settings::getRamSize() { return ramSize; }
int Settings::getMirror() { return mirroring; }
bool Settings::getCheckType() { return oldAdapter; }
