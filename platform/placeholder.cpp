// Keeps a library target valid before its first component lands.
