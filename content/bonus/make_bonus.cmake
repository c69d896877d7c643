# Makes the bonus round's files kept beside the manifest:
#   cmake -DPYTHON=python3 -DMKM3G=mkm3g -DMKANIM=mkanim -DWORK=tmp -DOUT=dir
#         [-DCOMPARE=dir] -P make_bonus.cmake
# make_bonus.py writes every glTF into WORK; the converter makes the world's scene
# file (OUT/bonus.m3g, its images inside it) and the bullet's (OUT/bullet.m3g),
# mkanim each pet's animation set and its binding (OUT/anims/KIND.anim and .bind).
# With COMPARE, every file made must equal the one of that name in COMPARE (the
# check that the committed files are what the generator makes now).
foreach(v PYTHON MKM3G MKANIM WORK OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_bonus.cmake needs -D${v}=")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT}/anims)

execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_bonus.py all ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_bonus.py all failed (${rc})")
endif()

set(made bonus.m3g bullet.m3g)
execute_process(COMMAND ${MKM3G} convert --embed-images ${WORK}/bonus.gltf ${OUT}/bonus.m3g RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkm3g convert bonus.gltf failed (${rc})")
endif()
execute_process(COMMAND ${MKM3G} convert ${WORK}/bullet.gltf ${OUT}/bullet.m3g RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkm3g convert bullet.gltf failed (${rc})")
endif()
foreach(kind rabbit prairie_dog squirrel)
  execute_process(COMMAND ${MKANIM} ${WORK}/${kind}_anims.gltf ${OUT}/anims/${kind}.anim ${OUT}/anims/${kind}.bind
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkanim ${kind}_anims.gltf failed (${rc})")
  endif()
  list(APPEND made anims/${kind}.anim anims/${kind}.bind)
endforeach()

if(DEFINED COMPARE)
  foreach(file IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${COMPARE}/${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      list(APPEND stale ${file})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "not what the generator makes now: ${stale} (cmake --build BUILD --target content_bonus)")
  endif()
endif()
