# The setup list's file lines, split chains and fields on arbitrary text.
kv_add_fuzz(fuzz_setup_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_list_fuzz.cpp LIBS kv_setuplist)
