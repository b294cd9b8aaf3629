korva_benchmark(refine ${CMAKE_CURRENT_LIST_DIR}/refine_bench.cpp LIBS korva_geometry osdCPU)
