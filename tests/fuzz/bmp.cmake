korva_fuzzer(bmp bmp_fuzz.cpp LIBS korva_platform)
