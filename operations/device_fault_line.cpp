#include "operations/device_fault_line.h"

#include <QDir>

#include "device/device_fault.h"
#include "device/drive_access.h"
#include "device/mailbox_transport.h"
#include "operations/famicom_thread.h"

QString deviceFaultLine() {
  const DeviceFault fault = firstDeviceFault();
  if (!fault.file) return QString();
  const QString file = QDir::toNativeSeparators(QString::fromLocal8Bit(drivePath(deviceRoot, fault.file).c_str()));
  QString what;
  if (fault.systemError != 0) {
    what = (fault.writing ? FamicomThread::tr("writing %1 failed (%2)") : FamicomThread::tr("reading %1 failed (%2)"))
               .arg(file, qt_error_string(fault.systemError));
  } else if (fault.writing) {
    what = FamicomThread::tr("only %1 of %2 bytes could be written to %3")
               .arg(fault.delivered)
               .arg(fault.asked)
               .arg(file);
  } else {
    what = FamicomThread::tr("reading %1 delivered %2 of %3 bytes").arg(file).arg(fault.delivered).arg(fault.asked);
  }
  return FamicomThread::tr("The reader stopped answering: %1. Check that it is still connected, then try again.")
      .arg(what);
}
