const X = [1]
