korva_benchmark(hydrostatics ${CMAKE_CURRENT_LIST_DIR}/hydrostatics_bench.cpp LIBS korva_analysis)
# The test hulls are built by the same fixture the tests use.
target_include_directories(bench_hydrostatics PRIVATE ${PROJECT_SOURCE_DIR}/tests)
