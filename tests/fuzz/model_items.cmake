korva_fuzzer(model_items model_items_fuzz.cpp LIBS korva_model)
