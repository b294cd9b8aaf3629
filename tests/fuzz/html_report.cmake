korva_fuzzer(html_report html_report_fuzz.cpp LIBS korva_reports)
