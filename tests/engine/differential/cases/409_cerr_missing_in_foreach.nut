foreach (x [1]) {}
