# Writes OUT with the version and the commit of SOURCE_DIR; leaves it untouched when neither
# changed, so that a build without new commits relinks nothing.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE dirty OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT dirty STREQUAL "")
    string(APPEND commit "-modified")
  endif()
endif()
set(text "#include \"app/BuildInfo.h\"\n\nnamespace app {\n\nconst char* BuildInfo::version() { return \"${VERSION}\"; }\nconst char* BuildInfo::commit() { return \"${commit}\"; }\n\n}  // namespace app\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
