throw { code = 5 }
