# Sound payloads (WAV, Ogg Vorbis) as the audio manager receives them from resource files.
kv_add_fuzzer(fuzz_sound SOURCE ${CMAKE_CURRENT_LIST_DIR}/sound_fuzz.cpp LIBS kv_platform)
