# The statistics screen and the practice set-up: a recount of the product table after a change, and
# the gameplay page of a long history.
kv_add_benchmark(bench_statistics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StatisticsBench.cpp ${PROJECT_SOURCE_DIR}/tests/Support/SampleRecords.cpp
  LIBS kv_learning)
target_include_directories(bench_statistics PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_statistics PRIVATE KELVADO_BENCH_BIN_DIR="${KELVADO_BIN_DIR}/")
add_dependencies(bench_statistics kelvado_numbers)
