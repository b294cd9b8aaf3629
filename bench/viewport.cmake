korva_benchmark(viewport ${CMAKE_CURRENT_LIST_DIR}/viewport_bench.cpp LIBS korva_viewport korva_bench_gui_main)
