switch (1) { default: break; case 1: break }
