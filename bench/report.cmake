# The progress report of a player with 10,000 games: reading the profile and writing CSV or HTML.
kv_add_benchmark(bench_report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ReportBench.cpp LIBS kv_learning)
