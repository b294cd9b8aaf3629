korva_fuzzer(iges iges_fuzz.cpp LIBS korva_editing)
