# Loading and saving a profile of several years' play, and listing a folder of profiles.
kv_add_benchmark(bench_profiles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ProfilesBench.cpp LIBS kv_profiles)
