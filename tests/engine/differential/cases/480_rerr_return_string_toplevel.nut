return "not a number"
