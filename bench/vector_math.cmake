korva_benchmark(vector_math ${CMAKE_CURRENT_LIST_DIR}/vector_math_bench.cpp LIBS korva_foundation)
