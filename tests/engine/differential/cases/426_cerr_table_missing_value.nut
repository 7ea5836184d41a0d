local t = { a = }
