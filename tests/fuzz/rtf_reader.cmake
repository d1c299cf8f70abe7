# The rich-text reader on arbitrary text.
kv_add_fuzz(rtf_reader_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/rtf_reader.cpp LIBS kv_rtfreader)
