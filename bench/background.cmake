korva_benchmark(background ${CMAKE_CURRENT_LIST_DIR}/background_bench.cpp LIBS korva_viewport korva_bench_gui_main)
