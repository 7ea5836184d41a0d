local a = array(2, 0)
print(a.len() + " " + typeof collectgarbage() + " " + typeof resurrectunreachable() + "\n")
