# Parsing and paginating a long report, beside Qt's rich-text layout of the same lines.
korva_benchmark(report ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp LIBS korva_reports korva_bench_gui_main Qt6::Gui)
