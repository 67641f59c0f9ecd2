# Resource data files and the image, font and sprite payloads they carry.
kv_add_fuzzer(fuzz_resource_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/resource_file_fuzz.cpp LIBS kv_resources kv_graphics kv_platform)
kv_add_fuzzer(fuzz_image_payload SOURCE ${CMAKE_CURRENT_LIST_DIR}/image_payload_fuzz.cpp LIBS kv_graphics kv_resources kv_platform)
kv_add_fuzzer(fuzz_font_payload SOURCE ${CMAKE_CURRENT_LIST_DIR}/font_payload_fuzz.cpp LIBS kv_graphics kv_resources kv_platform)
kv_add_fuzzer(fuzz_sprite_payload SOURCE ${CMAKE_CURRENT_LIST_DIR}/sprite_payload_fuzz.cpp LIBS kv_graphics kv_resources kv_platform)
