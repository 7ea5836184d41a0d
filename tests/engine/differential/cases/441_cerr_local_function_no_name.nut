local function () {}
