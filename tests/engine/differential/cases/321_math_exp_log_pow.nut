print(sqrt(16) + " " + sqrt(2) + " " + sqrt(-1) + " " + exp(1) + " " + log(100) + " " + log10(1000) + "\n")
print(pow(2, 0.5) + " " + pow(2, -2) + " " + pow(10, 20) + " " + log(0) + " " + pow(0, 0) + "\n")
