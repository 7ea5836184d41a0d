local vals = ["  a  ", "\t\nx y\r\n", "", "   ", "nospace", " lead", "trail "]
foreach (s in vals) print("[" + strip(s) + "][" + lstrip(s) + "][" + rstrip(s) + "]\n")
