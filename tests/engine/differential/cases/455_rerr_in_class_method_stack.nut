class Mapper {
  prg = 0
  function read(addr) {
    local bank = addr >> 13
    return table[bank]
  }
}
Mapper().read(0x8000)
