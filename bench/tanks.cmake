korva_benchmark(tanks ${CMAKE_CURRENT_LIST_DIR}/tanks_bench.cpp LIBS korva_analysis korva_model korva_bench_gui_main)
# The test hull and tanks are built by the same fixtures the tests use.
target_include_directories(bench_tanks PRIVATE ${PROJECT_SOURCE_DIR}/tests)
