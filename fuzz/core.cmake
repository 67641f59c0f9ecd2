kv_add_fuzzer(fuzz_product_table SOURCE ${CMAKE_CURRENT_LIST_DIR}/product_table_fuzz.cpp LIBS kv_rules)
kv_add_fuzzer(fuzz_binary_stream SOURCE ${CMAKE_CURRENT_LIST_DIR}/binary_stream_fuzz.cpp LIBS kv_core)
kv_add_fuzzer(fuzz_catalogue SOURCE ${CMAKE_CURRENT_LIST_DIR}/catalogue_fuzz.cpp LIBS kv_shared)
