local producer = newthread(function() {
  for (local i = 1; i <= 3; i++) suspend(i * i)
  return "end"
})
local r = producer.call()
while (producer.getstatus() == "suspended") { print(r + " "); r = producer.wakeup() }
print(r + "\n")
