korva_benchmark(file_buffer ${CMAKE_CURRENT_LIST_DIR}/file_buffer_bench.cpp LIBS korva_foundation)
