# Replays: file size per minute of play, and recorded games verified per second.
kv_add_benchmark(bench_replay
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ReplayBench.cpp ${PROJECT_SOURCE_DIR}/tests/Rules/GameDriver.cpp
    ${PROJECT_SOURCE_DIR}/tests/Rules/AdditionPlay.cpp
  LIBS kv_rules)
target_include_directories(bench_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests)
