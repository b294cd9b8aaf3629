korva_benchmark(mesh ${CMAKE_CURRENT_LIST_DIR}/mesh_bench.cpp LIBS korva_geometry)
