#pragma once

// Cartridge images and battery files made up for the tests: every byte
// depends on its place and on a seed, so a byte read from the wrong bank
// or offset shows.

#include <QByteArray>
#include <cstdint>

// A synthetic iNES image whose every byte depends on its place in PRG or
// CHR and on `seed`, so a byte read from the wrong bank or offset shows.
QByteArray syntheticImage(int mapper, int prgSize, int chrSize, bool vertical, bool battery, uint32_t seed);
// A synthetic battery RAM image.
QByteArray syntheticSave(int size, uint32_t seed);
