print("returning 3\n")
return 3
