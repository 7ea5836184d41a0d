try { sqrt("4") } catch (e) { print(e + "\n") }
try { pow(1) } catch (e) { print(e + "\n") }
try { srand(1.5); print("ok\n") } catch (e) { print(e + "\n") }
try { rand(1) } catch (e) { print(e + "\n") }
print(PI + " " + typeof PI + "\n")
