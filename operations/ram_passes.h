#pragma once

// The RAM operations' safeguards: Read RAM reads twice and keeps nothing
// that both reads do not agree on or that is only an empty bus; Write RAM
// reads the cartridge's current save twice and writes nothing unless both
// reads agree, keeps it beside the chosen file, writes, reads back, and
// writes the kept save back when the cartridge does not hold what was
// written.

#include <QString>
#include <cstdint>
#include <vector>

class FamicomThread;

// Reads the RAM twice through the mapper script. True with *ram holding the
// RAM image when both reads are complete, agree and are not an empty bus.
// False otherwise, with *failure the line that ends the run ("" when the
// script runner has already said what went wrong).
bool readRamChecked(FamicomThread* worker, std::vector<uint8_t>* ram, QString* failure);

// Writes the worker's loaded .sav image (dataBuffer, ramSize bytes) to the
// cartridge with the safeguards above. True when the cartridge reads back
// exactly the image; false with *failure the line that ends the run.
bool writeRamProtected(FamicomThread* worker, QString* failure);

// Whether a RAM image is what a cartridge without RAM at those addresses
// answers: every byte 0xFF, or every byte the high byte of its address.
bool looksLikeEmptyBus(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& addresses);
// The stretches of a RAM image, in whole kilobytes, where every byte is the
// high byte of its address (what an empty bus shows), as "0x2000-0x3FFF"
// joined by ", "; empty when there are none or the image is 1 KiB or less.
QString emptyBusStretches(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& addresses);
// Offsets where two images differ (up to `limit` of them) and their count.
std::vector<int> differingOffsets(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int limit, int* count);
