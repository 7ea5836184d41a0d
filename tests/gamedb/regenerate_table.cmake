# Runs the table generator on the inputs in data/ and compares its output with
# the checked-in table byte for byte.
execute_process(
  COMMAND ${GENERATOR} ${ARGS} --output ${OUTPUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gamedb_generate failed: ${errors}")
endif()
message(STATUS "${report}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what the generator writes from data/; "
                      "rebuild the target gamedb_table and review the difference")
endif()
