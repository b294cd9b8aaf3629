korva_benchmark(plates ${CMAKE_CURRENT_LIST_DIR}/plates_bench.cpp LIBS korva_geometry)
