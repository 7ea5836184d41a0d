#pragma once

// The line that names the reader as the cause of a failed run: the first
// exchange with it that went wrong since the record was cleared
// (device/device_fault.h), with the file on its drive and the system's
// reason or the byte counts. Empty when every exchange went through.

#include <QString>

QString deviceFaultLine();
