#pragma once

class FamicomThread;

// A byte range [begin, end) of the worker's dataBuffer that one kind of
// transfer may use. `end` never passes the buffer's real size; `begin` may lie
// beyond `end` when the request's sizes do not fit the buffer (a .nes whose
// header counts more than the file holds), and then no transfer fits.
struct BufferRegion {
  long long begin;
  long long end;
  const char* name;  // "PRG", "CHR" or "RAM", for error texts
};

// The region of the CPU-side block natives: PRG (Dump ROM, Flash ROM) from
// byte 16, the RAM image from byte 16 (Read RAM) or from byte 0 (Write RAM).
BufferRegion cpuRegion(const FamicomThread& worker);
// The region of the PPU-side block natives: CHR, right after the PRG.
BufferRegion ppuRegion(const FamicomThread& worker);
