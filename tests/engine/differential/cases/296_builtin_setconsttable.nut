local ct = getconsttable()
ct.RUNTIME <- 5
print(getconsttable().RUNTIME + "\n")
