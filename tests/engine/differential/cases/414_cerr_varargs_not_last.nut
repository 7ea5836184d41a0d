function f(..., a) { }
