# How much a learning-assistance game focuses on the player's weak prime: the share of product
# blocks with that prime as a factor, against a normal game of the player's difficulty.
kv_add_benchmark(bench_learning_focus
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LearningFocusBench.cpp ${PROJECT_SOURCE_DIR}/tests/Rules/GameDriver.cpp
    ${PROJECT_SOURCE_DIR}/tests/Support/SampleRecords.cpp
  LIBS kv_learning_analysis kv_rules)
target_include_directories(bench_learning_focus PRIVATE ${PROJECT_SOURCE_DIR}/tests)
