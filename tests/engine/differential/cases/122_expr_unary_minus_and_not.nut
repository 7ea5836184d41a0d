local x = 3
print(-x + " " + -(-x) + " " + -1.5 + " " + !x + " " + !!x + "\n")
try { print(-"a") } catch (e) { print(e + "\n") }
try { print(~1.5) } catch (e) { print(e + "\n") }
