try { print("a" * 2) } catch (e) { print(e + "\n") }
try { print("a" - "b") } catch (e) { print(e + "\n") }
try { print([1] + [2]) } catch (e) { print(e + "\n") }
