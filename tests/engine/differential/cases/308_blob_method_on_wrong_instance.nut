class X {}
try { blob.readn.call(X(), 'b') } catch (e) { print(e + "\n") }
try { blob.resize.call(X(), 1) } catch (e) { print(e + "\n") }
