korva_benchmark(curves ${CMAKE_CURRENT_LIST_DIR}/curves_bench.cpp LIBS korva_geometry)
