print(1) }
