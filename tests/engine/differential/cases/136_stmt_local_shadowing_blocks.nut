local x = 1
{
  local x = 2
  print(x + " ")
  { local x = 3; print(x + " ") }
  print(x + " ")
}
print(x + "\n")
