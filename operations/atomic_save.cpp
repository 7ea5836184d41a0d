#include "operations/atomic_save.h"

#include <QSaveFile>

// The writes are unbuffered so that a short write (a full disk, a file size
// limit) is seen here; a buffered QSaveFile can report such a write as done
// and still commit the short file.
bool saveAtomically(const QString& path, const uint8_t* bytes, int count) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  qint64 done = 0;
  while (done < count) {
    const qint64 written = file.write(reinterpret_cast<const char*>(bytes) + done, count - done);
    if (written <= 0) {
      file.cancelWriting();
      return false;
    }
    done += written;
  }
  return file.commit();
}
