seterrorhandler(function(e) { print("handler: " + e + "\n") })
try { throw "caught-not-handled" } catch (x) { print("catch " + x + "\n") }
print(typeof getstackinfos(0) + " " + getstackinfos(0).func + "\n")
