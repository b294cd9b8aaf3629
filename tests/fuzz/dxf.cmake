korva_fuzzer(dxf dxf_fuzz.cpp LIBS korva_editing)
