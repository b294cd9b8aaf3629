korva_fuzzer(vxe_file vxe_file_fuzz.cpp LIBS korva_analysis korva_model)
