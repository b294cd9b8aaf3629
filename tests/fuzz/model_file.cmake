korva_fuzzer(model_file model_file_fuzz.cpp LIBS korva_analysis korva_model)
