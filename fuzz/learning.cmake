kv_add_fuzzer(fuzz_practice_set SOURCE ${CMAKE_CURRENT_LIST_DIR}/practice_set_fuzz.cpp LIBS kv_learning_analysis)
