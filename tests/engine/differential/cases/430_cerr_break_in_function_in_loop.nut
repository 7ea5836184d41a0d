while (1) { local f = function() { break } }
