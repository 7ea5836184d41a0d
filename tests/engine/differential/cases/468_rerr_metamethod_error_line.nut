class V {
  function _add(o) {
    return o.missing
  }
}
local a = V()
local b = a +
  1
