korva_benchmark(import_readers ${CMAKE_CURRENT_LIST_DIR}/import_readers_bench.cpp LIBS korva_editing)
