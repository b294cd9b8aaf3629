korva_fuzzer(lzh lzh_fuzz.cpp LIBS korva_foundation)
