#include "tests/operations/static_reader.h"

#include <QDir>
#include <QFile>


namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

StaticReader::StaticReader(const QByteArray& versionRecord) {
  QDir(dir_.path()).mkdir("drive");
  QByteArray answers(0x10000, '\0');
  answers.replace(8192, versionRecord.size(), versionRecord);
  answers.replace(32768, 4, "HVSR");
  writeFile(root() + "/B-DRIVER.DMP", answers);
  QByteArray dump(0x10000, '\0');
  for (int a = 0; a < dump.size(); ++a) dump[a] = static_cast<char>(busByte(static_cast<uint32_t>(a)));
  writeFile(root() + "/DUMP.ROM", dump);
  writeFile(root() + "/CMD.CMD", QByteArray());
}

StaticReader::~StaticReader() = default;

QByteArray StaticReader::lastBatch() const {
  QFile file(root() + "/CMD.CMD");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StaticReader::breakCommandFile() {
  QFile::remove(root() + "/CMD.CMD");
  QDir(root()).mkdir("CMD.CMD");
}

QString StaticReader::writeScript(const QString& name, const QByteArray& source) const {
  const QString file = path(name);
  writeFile(file, source);
  return file;
}

void StaticReader::attach(bool present) {
  roots_.reset();  // the old choice goes first: its end restores the platform's list
  roots_ = std::make_unique<test_support::ReaderRoots>(present ? std::vector<std::string>{root().toStdString()}
                                                               : std::vector<std::string>{});
}
