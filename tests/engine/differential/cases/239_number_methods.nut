print((65).tochar() + " " + (3.7).tointeger() + " " + (-3.7).tointeger() + " " + (5).tofloat() + " " + (1.0).tostring() + "\n")
print((10).tostring() + " " + typeof (10).tofloat() + " " + (2.5).weakref() + "\n")
