# The engine's SQL tokenizer and its LIKE on arbitrary text.
kv_add_fuzz(fuzz_jet_sql
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_jet_sql.cpp
            ${CMAKE_SOURCE_DIR}/platform/jet/JetSql.cpp
            ${CMAKE_SOURCE_DIR}/platform/runtime/RuntimeError.cpp
            ${CMAKE_SOURCE_DIR}/platform/runtime/Wildcards.cpp
    LIBS Qt6::Core)
