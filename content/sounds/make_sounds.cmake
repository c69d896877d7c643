# Renders the recipe list and encodes each sound as its list names it:
#   cmake -DMKSOUND=mksound -DOGGENC=oggenc -DLIST=sounds.txt -DWORK=tmp -DOUT=dir
#         [-DCOMPARE=dir] -P make_sounds.cmake
# The .ogg files get a fixed stream serial, so that the same recipe gives the same
# file; the .wav files are mksound's own output. With COMPARE, every file made must
# equal the one of that name in COMPARE (the check that the committed sounds are
# what their recipes make now).
foreach(v MKSOUND OGGENC LIST WORK OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_sounds.cmake needs -D${v}=")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK} ${OUT})

execute_process(COMMAND ${MKSOUND} --recipes ${LIST} ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mksound --recipes failed (${rc})")
endif()
execute_process(COMMAND ${MKSOUND} --list ${LIST} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mksound --list failed (${rc})")
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 quality)
  if(file MATCHES "\\.ogg$")
    execute_process(COMMAND ${OGGENC} --quiet -q ${quality} --serial 1 -o ${OUT}/${file} ${WORK}/${name}.wav
                    RESULT_VARIABLE rc)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${WORK}/${name}.wav ${OUT}/${file} RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot make ${OUT}/${file} (${rc})")
  endif()
  if(DEFINED COMPARE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${COMPARE}/${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      list(APPEND stale ${file})
    endif()
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "not what the recipes make now: ${stale} (cmake --build BUILD --target content_sounds)")
endif()
