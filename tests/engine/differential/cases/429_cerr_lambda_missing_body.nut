local f = @(x)
