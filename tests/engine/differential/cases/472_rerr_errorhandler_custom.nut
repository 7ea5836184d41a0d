seterrorhandler(function(e) { print("custom handler got: " + e + "\n") })
local x = null
x.y = 1
