class C { static count = 0; static NAME = "C"; constructor() { C.count++ } }
C(); C(); C()
print(C.count + " " + C.NAME + " " + C().NAME + "\n")
