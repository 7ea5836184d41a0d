local t = null


t.x
