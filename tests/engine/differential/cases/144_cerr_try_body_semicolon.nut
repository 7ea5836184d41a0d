function f() { try return "t"; catch (e) return "c" }
