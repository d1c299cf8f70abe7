# The setup list's file lines, split chains and fields on arbitrary text.
kv_add_fuzz(fuzz_setup_list
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_list_fuzz.cpp
            ${CMAKE_SOURCE_DIR}/setup/SetupListLine.cpp
            ${CMAKE_SOURCE_DIR}/setup/SetupPathText.cpp
            ${CMAKE_SOURCE_DIR}/platform/runtime/RuntimeError.cpp
            ${CMAKE_SOURCE_DIR}/platform/runtime/Val.cpp
    LIBS Qt6::Core)
