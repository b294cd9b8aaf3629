# LZH compression of a model-like buffer against zlib's deflate at gzip's level 6.
find_package(ZLIB REQUIRED)
korva_benchmark(compression ${CMAKE_CURRENT_LIST_DIR}/compression_bench.cpp LIBS korva_foundation ZLIB::ZLIB)
