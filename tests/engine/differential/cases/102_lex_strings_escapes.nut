print("tab\there\n")
print("quote\" back\\ nul-less \x41\x42 \u0043\n")
print(@"verbatim \n ""quoted"" " + "|\n")
print(@"multi
line" + "|\n")
print("a" "b" + "\n")
