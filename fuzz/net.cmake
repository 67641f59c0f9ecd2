kv_add_fuzzer(fuzz_net_frames SOURCE ${CMAKE_CURRENT_LIST_DIR}/net_frames_fuzz.cpp LIBS kv_net)
