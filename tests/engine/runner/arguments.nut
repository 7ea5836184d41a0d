// The words after the script's name on the command line, as the script sees them.
print(vargv.len() + ":" + vargv.reduce(@(a, b) a + "|" + b) + "\n");
