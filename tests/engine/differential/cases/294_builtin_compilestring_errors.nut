local r = compilestring("local x = 1\nreturn x +", "mychunk")
