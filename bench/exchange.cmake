korva_benchmark(exchange ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp LIBS korva_analysis korva_model)
