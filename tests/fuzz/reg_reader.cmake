# The hive and .reg reader: whatever it accepts must write back to text that reads the same.
kv_add_fuzz(fuzz_reg_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/reg_reader_fuzz.cpp LIBS kv_regtext)
