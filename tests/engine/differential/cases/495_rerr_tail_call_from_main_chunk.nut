function fail(x) { local t = {}; return t[x] }
function mid(a, b, c) { local z = a + b; return fail(c) }
function top2() { local big1 = 1, big2 = 2, big3 = 3, big4 = 4; return mid(big1, big2, "key") }
return top2()
