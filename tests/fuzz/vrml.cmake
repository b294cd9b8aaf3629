korva_fuzzer(vrml vrml_fuzz.cpp LIBS korva_editing)
