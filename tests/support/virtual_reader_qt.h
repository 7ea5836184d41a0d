#pragma once

// Qt-flavoured calls on the shared virtual-reader fixture, for the tests
// that drive the worker with QByteArray images and QString paths.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/virtual_reader.h"

namespace test_support {

// Mounts `image` (with the battery file `save` when not empty) in `reader`
// with holvin-sim's `options`; false with the reason in `error` otherwise.
inline bool mountImage(VirtualReader& reader, const QByteArray& image, const QStringList& options,
                       const QByteArray& save, QString* error) {
  std::vector<std::string> words;
  for (const QString& option : options) words.push_back(option.toStdString());
  const auto bytes = [](const QByteArray& data) { return std::vector<uint8_t>(data.begin(), data.end()); };
  *error = QString::fromStdString(reader.mountImage(bytes(image), words, bytes(save)));
  return error->isEmpty();
}

// A file in the reader's own folder.
inline QString inReader(const VirtualReader& reader, const QString& name) {
  return QString::fromStdString(reader.path(name.toStdString()));
}

}  // namespace test_support
