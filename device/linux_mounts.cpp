#include "device/linux_mounts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The table writes space, tab, newline and backslash as \ooo.
std::string decodeOctalEscapes(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
        field[i + 3] >= '0' && field[i + 3] <= '7') {
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

bool parseLine(const std::string& line, MountEntry& entry) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  // id, parent, major:minor, root, mount point, options, optional fields...,
  // "-", filesystem type, source, super options.
  if (fields.size() < 7) return false;
  const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
  if (separator == fields.end() || fields.end() - separator < 3) return false;
  const std::string& device = fields[2];
  const size_t colon = device.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  const unsigned long major = std::strtoul(device.c_str(), &end, 10);
  if (end != device.c_str() + colon) return false;
  const unsigned long minor = std::strtoul(device.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || major > UINT_MAX || minor > UINT_MAX) return false;
  entry.major = static_cast<unsigned>(major);
  entry.minor = static_cast<unsigned>(minor);
  entry.mountPoint = decodeOctalEscapes(fields[4]);
  entry.fsType = separator[1];
  entry.source = decodeOctalEscapes(separator[2]);
  return true;
}

std::string readSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

std::vector<MountEntry> parseMountInfo(const std::string& text) {
  std::vector<MountEntry> mounts;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    MountEntry entry;
    if (parseLine(line, entry)) mounts.push_back(entry);
  }
  return mounts;
}

std::vector<std::string> readerCandidateMounts(const std::vector<MountEntry>& mounts,
                                               const RemovableTest& isRemovable) {
  std::vector<std::string> roots;
  for (const MountEntry& mount : mounts) {
    if (mount.fsType == kVirtualReaderFsType ||
        (mount.major != 0 && isRemovable(mount.major, mount.minor)))
      roots.push_back(mount.mountPoint);
  }
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  return roots;
}

bool isRemovableBlockDevice(unsigned major, unsigned minor) {
  const std::string link = "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
  char* resolved = realpath(link.c_str(), nullptr);
  if (!resolved) return false;
  std::string device = resolved;
  std::free(resolved);
  // A partition's flags live on its disk, the directory above it.
  if (fileExists(device + "/partition")) device = device.substr(0, device.rfind('/'));
  if (readSmallFile(device + "/removable") == "1") return true;
  // USB devices sit below a ".../usbN/..." host controller node.
  return device.find("/usb") != std::string::npos;
}
