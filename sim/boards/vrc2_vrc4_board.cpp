#include "sim/boards/vrc2_vrc4_board.h"

namespace sim {

namespace {

constexpr uint8_t A0 = 0x01, A1 = 0x02, A2 = 0x04, A3 = 0x08, A6 = 0x40, A7 = 0x80;

struct Variant {
  unsigned mapper;
  unsigned submapper;
  VrcWiring wiring;
};

// Submapper 0: both wirings the mapper number stands for at once.
const Variant kVariants[] = {
    {21, 0, {A1 | A6, A2 | A7, true, false}}, {21, 1, {A1, A2, true, false}}, {21, 2, {A6, A7, true, false}},
    {22, 0, {A1, A0, false, true}},
    {23, 0, {A0 | A2, A1 | A3, true, false}}, {23, 1, {A0, A1, true, false}}, {23, 2, {A2, A3, true, false}},
    {23, 3, {A0, A1, false, false}},
    {25, 0, {A1 | A3, A0 | A2, true, false}}, {25, 1, {A1, A0, true, false}}, {25, 2, {A3, A2, true, false}},
    {25, 3, {A1, A0, false, false}},
};

}  // namespace

bool vrcWiring(unsigned mapper, unsigned submapper, VrcWiring& wiring) {
  for (const Variant& v : kVariants) {
    if (v.mapper == mapper && v.submapper == submapper) {
      wiring = v.wiring;
      return true;
    }
  }
  return false;
}

}  // namespace sim
