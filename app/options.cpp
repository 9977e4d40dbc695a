// placeholder until the program's options land
