korva_benchmark(model_file ${CMAKE_CURRENT_LIST_DIR}/model_file_bench.cpp LIBS korva_analysis korva_model)
