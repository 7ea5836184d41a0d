#include "ui/device_activity.h"

DeviceActivity* DeviceActivity::instance() {
  static DeviceActivity* activity = new DeviceActivity;  // lives as long as the process
  return activity;
}

bool DeviceActivity::claim(User who) {
  if (current != Nobody && current != who) return false;
  if (current == who) return true;
  current = who;
  emit changed(current);
  return true;
}

void DeviceActivity::release(User who) {
  if (current != who || who == Nobody) return;
  current = Nobody;
  emit changed(current);
}
