# The networked versus match in memory: the bytes each side sends a second, and the work of a
# match's frame.
kv_add_benchmark(bench_match
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MatchBench.cpp
  LIBS kv_match)
