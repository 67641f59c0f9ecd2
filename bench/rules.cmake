# Headless games of the rules: whole Kelvado-mode games and one frame of a full field.
kv_add_benchmark(bench_rules
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RulesBench.cpp ${PROJECT_SOURCE_DIR}/tests/Rules/GameDriver.cpp
  LIBS kv_rules)
target_include_directories(bench_rules PRIVATE ${PROJECT_SOURCE_DIR}/tests)
