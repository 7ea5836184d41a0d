class A { </ a = 1 v = 1 }
