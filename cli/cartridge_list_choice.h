#pragma once

// The cartridge list a dump or an image is checked against: the file named
// with --list, or the list the program carries.

#include <QString>
#include <memory>

#include "operations/cartridge_list/cartridge_list.h"

struct ChosenList {
  std::unique_ptr<CartridgeList> loaded;  // the --list file, when one is named
  const CartridgeList* list = nullptr;    // the list to use
};

// False with `error` set to one line when the named file cannot be read or
// parsed.
bool chooseCartridgeList(const QString& path, ChosenList* chosen, QString* error);
