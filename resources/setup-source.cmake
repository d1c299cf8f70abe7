# The setup source folder: what the setup program installs from (the programs, the templates,
# the sound, the help file) and SETUP.LST naming each with its date, size and version, built
# into build/setup-source by the default build. Run as a script (-P) it fills the folder.
set(kv_source_programs Kestrova KVRemind kvuninst)
set(kv_source_files qdb.dbf kvab.dbf qrm.dat kv.hlp)

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(KV_SETUP_SOURCE_DIR ${CMAKE_BINARY_DIR}/setup-source)
    set(kv_source_inputs ${CMAKE_CURRENT_LIST_FILE})
    foreach(program IN LISTS kv_source_programs)
        list(APPEND kv_source_inputs $<TARGET_FILE:${program}>)
    endforeach()
    foreach(name IN LISTS kv_source_files)
        list(APPEND kv_source_inputs ${KV_BIN_DIR}/${name})
    endforeach()
    add_custom_command(OUTPUT ${KV_SETUP_SOURCE_DIR}/SETUP.LST
        COMMAND ${CMAKE_COMMAND} -DBIN=${KV_BIN_DIR} -DOUT=${KV_SETUP_SOURCE_DIR}
                -DVERSION=${PROJECT_VERSION}.0 -P ${CMAKE_CURRENT_LIST_FILE}
        DEPENDS ${kv_source_inputs}
        COMMENT "Filling the setup source folder setup-source" VERBATIM)
    add_custom_target(kv_setup_source ALL DEPENDS ${KV_SETUP_SOURCE_DIR}/SETUP.LST)
    add_dependencies(kv_setup_source ${kv_source_programs} kv_resources)
    return()
endif()

cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
string(CONCAT list
    "[Setup]\r\n"
    "Title=Kestrova\r\n"
    "AppExe=Kestrova.exe\r\n"
    "DefaultDir=C:\\Program Files\\Kestrova\r\n"
    "AppPath=\r\n"
    "\r\n"
    "[Files]\r\n")
set(n 0)
# The programs carry the product's version; the data files go by their dates.
foreach(name IN LISTS kv_source_programs kv_source_files)
    file(COPY ${BIN}/${name} DESTINATION ${OUT})
    file(SIZE ${OUT}/${name} size)
    file(TIMESTAMP ${OUT}/${name} date "%m/%d/%Y")
    math(EXPR n "${n} + 1")
    if(name IN_LIST kv_source_programs)
        string(APPEND list "File${n}=1,,${name},${name}.exe,$(AppPath),,,${date},${size},${VERSION}\r\n")
    else()
        string(APPEND list "File${n}=1,,${name},${name},$(AppPath),,,${date},${size}\r\n")
    endif()
endforeach()
file(WRITE ${OUT}/SETUP.LST "${list}")
