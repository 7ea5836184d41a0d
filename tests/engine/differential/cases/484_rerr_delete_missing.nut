local t = {}
delete t.nothing
