korva_fuzzer(refine refine_fuzz.cpp LIBS korva_geometry)
