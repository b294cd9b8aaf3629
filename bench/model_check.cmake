korva_benchmark(model_check ${CMAKE_CURRENT_LIST_DIR}/model_check_bench.cpp LIBS korva_editing korva_analysis korva_model korva_geometry)
