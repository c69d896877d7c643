# Makes the hunting locations' files kept beside the manifest:
#   cmake -DPYTHON=python3 -DMKM3G=mkm3g -DMKANIM=mkanim -DWORK=tmp -DOUT=dir
#         [-DCOMPARE=dir] -P make_location.cmake
# make_location.py writes every glTF (and each world's sky image) into WORK; the
# converter makes each world's scene file (OUT/worlds/LOCATION_areaA_W.m3g, its
# images inside it), mkanim each area's stands' animations and their binding
# (OUT/anims/LOCATION_areaA.anim and .bind) and the camera intro's
# (OUT/anims/camera_intro.anim and .bind); the trip map's layouts are copied to
# OUT/layout/. With COMPARE, every file made must equal the one of that name in
# COMPARE (the check that the committed files are what the generator makes now).
foreach(v PYTHON MKM3G MKANIM WORK OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_location.cmake needs -D${v}=")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT}/worlds ${OUT}/anims ${OUT}/layout)

execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_location.py all ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_location.py all failed (${rc})")
endif()

set(made "")
file(GLOB worlds RELATIVE ${WORK} ${WORK}/*_[0-9].gltf)
foreach(gltf IN LISTS worlds)
  string(REGEX REPLACE "\\.gltf$" ".m3g" m3g ${gltf})
  execute_process(COMMAND ${MKM3G} convert --embed-images ${WORK}/${gltf} ${OUT}/worlds/${m3g} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkm3g convert ${gltf} failed (${rc})")
  endif()
  list(APPEND made worlds/${m3g})
endforeach()

file(GLOB animations RELATIVE ${WORK} ${WORK}/*_anims.gltf ${WORK}/camera_intro.gltf)
foreach(gltf IN LISTS animations)
  string(REGEX REPLACE "(_anims)?\\.gltf$" "" stem ${gltf})
  execute_process(COMMAND ${MKANIM} ${WORK}/${gltf} ${OUT}/anims/${stem}.anim ${OUT}/anims/${stem}.bind
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkanim ${gltf} failed (${rc})")
  endif()
  list(APPEND made anims/${stem}.anim anims/${stem}.bind)
endforeach()

file(GLOB layouts RELATIVE ${WORK} ${WORK}/*.json)
foreach(json IN LISTS layouts)
  file(COPY_FILE ${WORK}/${json} ${OUT}/layout/${json})
  list(APPEND made layout/${json})
endforeach()

list(LENGTH made count)
if(NOT count EQUAL 74)
  message(FATAL_ERROR "made ${count} files, not the 36 worlds, 12 areas' animations and bindings, the intro's and 12 layouts")
endif()
if(DEFINED COMPARE)
  foreach(file IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${COMPARE}/${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      list(APPEND stale ${file})
    endif()
  endforeach()
  if(stale)
    message(FATAL_ERROR "not what the generator makes now: ${stale} (cmake --build BUILD --target content_location)")
  endif()
endif()
