print(typeof stream + " " + (blob(1) instanceof stream) + " " + (stdout instanceof stream) + "\n")
try { stream.tell.call(blob(0)) ; print("ok\n") } catch (e) { print(e + "\n") }
