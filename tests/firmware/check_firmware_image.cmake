# Runs the firmware-image tool and compares its output with the image and
# checksum table the program carries: the committed pair must be exactly
# what the virtual reader's firmware gives.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" "${WORK}/image" "${WORK}/table" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "firmware-image failed: ${result}")
endif()
foreach(pair "image;${IMAGE}" "table;${TABLE}")
  list(GET pair 0 made)
  list(GET pair 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${made}" "${committed}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${committed} differs from what firmware-image makes now; "
                        "rebuild it with the update-firmware-image target.")
  endif()
endforeach()
