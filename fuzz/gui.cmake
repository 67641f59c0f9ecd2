# The layout data file "gui.rdb" and one screen's layout data block.
kv_add_fuzzer(fuzz_layout_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/layout_file_fuzz.cpp LIBS kv_gui kv_platform)
kv_add_fuzzer(fuzz_layout_block SOURCE ${CMAKE_CURRENT_LIST_DIR}/layout_block_fuzz.cpp LIBS kv_gui kv_platform)
