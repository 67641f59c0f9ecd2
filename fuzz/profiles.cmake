kv_add_fuzzer(fuzz_profile_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/profile_file_fuzz.cpp LIBS kv_profiles)
kv_add_fuzzer(fuzz_replay_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/replay_file_fuzz.cpp LIBS kv_rules)
