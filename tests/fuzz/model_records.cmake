korva_fuzzer(model_records model_records_fuzz.cpp LIBS korva_model)
