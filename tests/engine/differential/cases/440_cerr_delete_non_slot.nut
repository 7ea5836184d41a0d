delete 1
