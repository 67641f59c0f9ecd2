# Headless games of the rules: whole Kelvado-mode and Zivizaze Daraze games and one frame of a full
# field.
kv_add_benchmark(bench_rules
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RulesBench.cpp ${PROJECT_SOURCE_DIR}/tests/Rules/GameDriver.cpp
    ${PROJECT_SOURCE_DIR}/tests/Rules/AdditionPlay.cpp
  LIBS kv_rules)
target_include_directories(bench_rules PRIVATE ${PROJECT_SOURCE_DIR}/tests)
