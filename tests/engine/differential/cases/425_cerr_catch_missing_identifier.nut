try {} catch () {}
