# Runs lupdate over the program's sources and movies into a copy of the English file: a text
# that is new or changed comes out unfinished, one that is gone is dropped.
#   cmake -DLUPDATE=... -DTS=... -DSOURCES=list-file -DWORK=folder -P ts_covers_sources.cmake
file(MAKE_DIRECTORY ${WORK})
configure_file(${TS} ${WORK}/copy.ts COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -no-obsolete -locations none @${SOURCES} -ts ${WORK}/copy.ts
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${result}")
endif()
file(STRINGS ${WORK}/copy.ts unfinished REGEX "type=\"unfinished\"")
list(LENGTH unfinished count)
file(STRINGS ${TS} before REGEX "<message")
file(STRINGS ${WORK}/copy.ts after REGEX "<message")
list(LENGTH before count_before)
list(LENGTH after count_after)
if(count GREATER 0 OR NOT count_before EQUAL count_after)
  execute_process(COMMAND diff -u ${TS} ${WORK}/copy.ts)
  message(FATAL_ERROR "translations/nociception_en.ts is behind the sources: ${count} text(s) "
          "without an English translation, ${count_before} messages before lupdate and "
          "${count_after} after. Run `cmake --build build --target update_translations` and "
          "translate the new texts.")
endif()
message(STATUS "${count_after} texts, all translated")
