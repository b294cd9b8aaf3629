korva_benchmark(model_drag ${CMAKE_CURRENT_LIST_DIR}/model_drag_bench.cpp LIBS korva_analysis korva_model korva_bench_gui_main)
