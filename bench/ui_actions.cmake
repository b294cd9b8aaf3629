korva_benchmark(ui_actions ${CMAKE_CURRENT_LIST_DIR}/ui_actions_bench.cpp LIBS korva_ui korva_bench_gui_main)
