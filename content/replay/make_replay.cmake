# Makes the replay's files kept beside the manifest:
#   cmake -DPYTHON=python3 -DMKM3G=mkm3g -DMKANIM=mkanim -DWORK=tmp -DOUT=dir
#         [-DCOMPARE=dir] -P make_replay.cmake
# make_replay.py writes both glTF files into WORK; the converter makes the world's
# scene file (OUT/replay.m3g, its images inside it), mkanim the camera's flight and
# the world's binding (OUT/anims/replay.anim and .bind). With COMPARE, every file
# made must equal the one of that name in COMPARE (the check that the committed
# files are what the generator makes now).
foreach(v PYTHON MKM3G MKANIM WORK OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_replay.cmake needs -D${v}=")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT}/anims)

execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_replay.py all ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_replay.py all failed (${rc})")
endif()

execute_process(COMMAND ${MKM3G} convert --embed-images ${WORK}/replay.gltf ${OUT}/replay.m3g RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkm3g convert replay.gltf failed (${rc})")
endif()
execute_process(COMMAND ${MKANIM} ${WORK}/replay_anims.gltf ${OUT}/anims/replay.anim ${OUT}/anims/replay.bind
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkanim replay_anims.gltf failed (${rc})")
endif()
set(made replay.m3g anims/replay.anim anims/replay.bind)

if(DEFINED COMPARE)
  foreach(file IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${COMPARE}/${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      list(APPEND stale ${file})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "not what the generator makes now: ${stale} (cmake --build BUILD --target content_replay)")
  endif()
endif()
