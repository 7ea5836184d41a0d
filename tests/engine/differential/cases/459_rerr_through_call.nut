function bad() { return null.x }
function viaCall() { return bad.call(this) }
viaCall()
