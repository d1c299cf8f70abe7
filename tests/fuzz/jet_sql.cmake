# The engine's SQL tokenizer and its LIKE on arbitrary text.
kv_add_fuzz(fuzz_jet_sql SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_jet_sql.cpp LIBS kv_jetsql)
