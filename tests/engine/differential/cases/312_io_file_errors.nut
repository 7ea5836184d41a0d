try { file("no/such/dir/x", "rb") } catch (e) { print(e + "\n") }
try { file(1, 2) } catch (e) { print(e + "\n") }
try { file("a") } catch (e) { print(e + "\n") }
print(typeof file + " " + (stdout instanceof file) + " " + typeof stdout + "\n")
