# The shaded frame against Mesa's software rasteriser; OSMesa is linked here only.
find_library(OSMESA_LIBRARY OSMesa)
if(OSMESA_LIBRARY)
  korva_benchmark(shading ${CMAKE_CURRENT_LIST_DIR}/shading_bench.cpp LIBS korva_viewport ${OSMESA_LIBRARY} korva_bench_gui_main)
else()
  message(STATUS "OSMesa not found: bench_shading is not built")
endif()
