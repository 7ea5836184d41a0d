print(format("[%s] [%10s] [%-10s] [%.2s] [%5.1s]\n", "abc", "abc", "abc", "abc", "abc"))
print(format("%s=%d;%s=%d\n", "a", 1, "b", 2))
print(format("100%% sure, %s\n", "yes"))
print(format("no args\n") + format("") + "|\n")
