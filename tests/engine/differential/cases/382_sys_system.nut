print(system("exit 3") + " " + system("true") + "\n")
try { system(1) } catch (e) { print(e + "\n") }
