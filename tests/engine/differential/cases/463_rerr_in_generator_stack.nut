function g() {
  yield 1
  local z = null
  yield z.field
}
local it = g()
resume it
resume it
