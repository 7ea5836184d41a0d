#include "tests/oracle/fceux_oracle.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace oracle {

std::vector<SamplePoint> samplePoints(size_t index) {
  const uint16_t moving = uint16_t(3 + (index * 389) % 1021);
  std::vector<SamplePoint> points;
  for (uint32_t window = 0x6000; window < 0x10000; window += 0x400)
    for (uint16_t offset : {uint16_t(0), uint16_t(1), moving}) points.push_back({false, uint16_t(window + offset)});
  for (uint32_t window = 0; window < 0x2000; window += 0x400)
    for (uint16_t offset : {uint16_t(0), uint16_t(1), moving}) points.push_back({true, uint16_t(window + offset)});
  return points;
}

std::string luaScript(const Program& program, const std::string& resultPath) {
  std::ostringstream lua;
  lua << "-- generated: a program of bus writes and the samples after each\n";
  lua << "local out = assert(io.open(\"" << resultPath << "\", \"w\"))\n";
  lua << "local conflicts = " << (program.busConflicts ? "true" : "false") << "\n";
  lua << "local steps = {\n";
  for (const Step& s : program.steps) {
    lua << "{" << int(s.kind) << "," << s.address << "," << int(s.value) << "," << s.last << "},\n";
  }
  lua << "}\n";
  lua << "local unreadPoints = {\n";
  for (const Unread& u : program.unread) lua << "{" << (u.ppu ? 1 : 0) << "," << u.first << "," << u.last << "},\n";
  lua << "}\n";
  lua << R"(
local function unread(ppu, address)
  for _, u in ipairs(unreadPoints) do
    if u[1] == ppu and address >= u[2] and address <= u[3] then return true end
  end
  return false
end

local function sample(index)
  local moving = 3 + (index * 389) % 1021
  local t = {}
  for window = 0x6000, 0xFC00, 0x400 do
    for _, o in ipairs({0, 1, moving}) do
      t[#t + 1] = unread(0, window + o) and "00" or string.format("%02X", memory.readbyte(window + o))
    end
  end
  for window = 0x0000, 0x1C00, 0x400 do
    for _, o in ipairs({0, 1, moving}) do
      t[#t + 1] = unread(1, window + o) and "00" or string.format("%02X", ppu.readbyte(window + o))
    end
  end
  out:write(table.concat(t), "\n")
end

local function run(step)
  local kind, address, value, last = step[1], step[2], step[3], step[4]
  if kind == 0 then
    if conflicts and address >= 0x8000 then value = bit.band(value, memory.readbyte(address)) end
    memory.writebyte(address, value)
  elseif kind == 1 then
    for a = address, last do memory.writebyte(a, bit.band(a * 5 + 0x3C, 0xFF)) end
  elseif kind == 2 then
    memory.readbyte(0x2002)
    memory.writebyte(0x2006, 0x00)
    memory.writebyte(0x2006, 0x00)
    for a = 0x0000, 0x1FFF do memory.writebyte(0x2007, bit.band(a * 3 + value * 0x41 + 0x11, 0xFF)) end
  else
    -- FCEUX offers the address of a Lua PPU read to the board, as the PPU's own fetches.
    ppu.readbyte(address)
  end
end

emu.speedmode("maximum")
local frame = 0
local warmup = 8  -- frames before the first step: the PPU takes writes after its warm-up
emu.registerafter(function()
  frame = frame + 1
  if frame < warmup then return end
  local index = frame - warmup
  if index == 0 then sample(0) return end
  if index <= #steps then
    run(steps[index])
    sample(index)
    return
  end
  out:write("end\n")
  out:close()
  os.exit(0)
end)
)";
  return lua.str();
}

bool runOnFceux(const Program& program, const std::string& imagePath, std::vector<std::vector<uint8_t>>& samples,
                std::string& error) {
  const std::string base = imagePath.substr(0, imagePath.find_last_of('.'));
  const std::string scriptPath = base + ".lua";
  const std::string resultPath = base + ".samples";
  {
    std::ofstream script(scriptPath);
    script << luaScript(program, resultPath);
    if (!script) {
      error = "cannot write " + scriptPath;
      return false;
    }
  }
  std::remove(resultPath.c_str());
  const std::string command =
      std::string("'") + HOLVIN_FCEUX_RUN + "' --timeout 300 --result '" + resultPath + "' '" + scriptPath + "' '" + imagePath + "'";
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "tools/fceux-run failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
            "): " + command;
    return false;
  }
  std::ifstream in(resultPath);
  std::string line;
  samples.clear();
  while (std::getline(in, line) && line != "end") {
    std::vector<uint8_t> row;
    for (size_t i = 0; i + 1 < line.size(); i += 2) row.push_back(uint8_t(std::stoul(line.substr(i, 2), nullptr, 16)));
    samples.push_back(std::move(row));
  }
  if (samples.size() != program.steps.size() + 1) {
    error = "FCEUX gave " + std::to_string(samples.size()) + " samples for " +
            std::to_string(program.steps.size() + 1) + " (" + resultPath + ")";
    return false;
  }
  return true;
}

}  // namespace oracle
