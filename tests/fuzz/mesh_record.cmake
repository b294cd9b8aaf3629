korva_fuzzer(mesh_record mesh_record_fuzz.cpp LIBS korva_geometry)
