class M { static function twice(x) { return x * 2 } }
print(M.twice(4) + " " + M().twice(5) + "\n")
