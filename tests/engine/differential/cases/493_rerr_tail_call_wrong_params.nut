function wrong(a, b) { return a + b }
function callsWrong(p) { local keep = "k"; return wrong(p) }
function outer() { local q = 3; return callsWrong(q) }
outer()
