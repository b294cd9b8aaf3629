korva_fuzzer(preferences preferences_fuzz.cpp LIBS korva_model)
