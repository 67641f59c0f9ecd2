# Reading the whole layout data file, and one GUI frame of a busy screen.
kv_add_benchmark(bench_gui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GUIBench.cpp LIBS kv_gui kv_graphics kv_resources kv_platform)
