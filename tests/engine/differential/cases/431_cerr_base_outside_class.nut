local t = base.x
