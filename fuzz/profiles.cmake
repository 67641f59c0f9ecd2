kv_add_fuzzer(fuzz_profile_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/profile_file_fuzz.cpp LIBS kv_profiles)
