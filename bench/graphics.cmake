# Composing and presenting frames, and loading resource data files.
kv_add_benchmark(bench_graphics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GraphicsBench.cpp
  LIBS kv_graphics kv_resources kv_platform)
