#include "ui/device_activity.h"

DeviceActivity* DeviceActivity::instance() {
  static DeviceActivity* activity = new DeviceActivity;  // lives as long as the process
  return activity;
}

bool DeviceActivity::claim(User who, bool writes) {
  if (current != Nobody && current != who) return false;
  holderWrites = who != Nobody && writes;
  if (current == who) return true;
  current = who;
  emit changed(current);
  return true;
}

void DeviceActivity::release(User who) {
  if (current != who || who == Nobody) return;
  current = Nobody;
  holderWrites = false;
  emit changed(current);
}
