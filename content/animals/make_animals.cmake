# Makes the animal files kept beside the manifest:
#   cmake -DPYTHON=python3 -DMKM3G=mkm3g -DMKANIM=mkanim -DWORK=tmp -DOUT=dir
#         [-DCOMPARE=dir] -P make_animals.cmake
# make_animals.py writes every model's glTF into WORK; the converter makes each
# scene file (OUT/models/NAME.m3g, its palette image inside it, without the
# engine's keyframe tracks: the game's own clips move the figure), mkanim each
# figure's clips and the binding of their channels to its bones and dummies
# (OUT/anims/NAME.anim and .bind; the antler sets have no clips). With COMPARE,
# every file made must equal the one of that name in COMPARE (the check that the
# committed files are what the generator and the tools make now).
foreach(v PYTHON MKM3G MKANIM WORK OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_animals.cmake needs -D${v}=")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT}/models ${OUT}/anims)

execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_animals.py ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_animals.py failed (${rc})")
endif()

set(made "")
file(GLOB models RELATIVE ${WORK} ${WORK}/*.gltf)
list(SORT models)
foreach(gltf IN LISTS models)
  string(REGEX REPLACE "\\.gltf$" "" stem ${gltf})
  execute_process(COMMAND ${MKM3G} convert --embed-images --no-animations ${WORK}/${gltf} ${OUT}/models/${stem}.m3g
                  RESULT_VARIABLE rc ERROR_VARIABLE said)
  # A warning means the model is not what the game finds in it (a node lost, a
  # clip left out): the files are not made from it.
  if(NOT rc EQUAL 0 OR said MATCHES "warning")
    message(FATAL_ERROR "mkm3g convert ${gltf} failed (${rc}): ${said}")
  endif()
  list(APPEND made models/${stem}.m3g)
  if(stem STREQUAL "antlers")
    continue()
  endif()
  execute_process(COMMAND ${MKANIM} ${WORK}/${gltf} ${OUT}/anims/${stem}.anim ${OUT}/anims/${stem}.bind
                  RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT rc EQUAL 0 OR said MATCHES "warning")
    message(FATAL_ERROR "mkanim ${gltf} failed (${rc}): ${said}")
  endif()
  list(APPEND made anims/${stem}.anim anims/${stem}.bind)
endforeach()

list(LENGTH made count)
if(NOT count EQUAL 37)
  message(FATAL_ERROR "made ${count} files, not the 13 models and the 12 figures' clips and bindings")
endif()
if(DEFINED COMPARE)
  foreach(file IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${COMPARE}/${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      list(APPEND stale ${file})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "not what the generator makes now: ${stale} (cmake --build BUILD --target content_animals)")
  endif()
endif()
