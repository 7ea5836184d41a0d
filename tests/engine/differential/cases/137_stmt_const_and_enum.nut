const A = 10
const S = "str"
const F = 1.5
enum Color { Red, Green = 5, Blue, Name = "n" }
print(A + " " + S + " " + F + " " + Color.Red + " " + Color.Green + " " + Color.Blue + " " + Color.Name + "\n")
print(typeof getconsttable() + " " + getconsttable().A + "\n")
