try { } 
print(1)
