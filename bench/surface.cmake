korva_benchmark(surface_build ${CMAKE_CURRENT_LIST_DIR}/surface_bench.cpp LIBS korva_geometry)
