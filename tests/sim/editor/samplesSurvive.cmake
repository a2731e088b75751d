# The sample copy into the run directory never overwrites a file that is there.
#
# Scratch mode (-DHELPER=<copySamples.cmake> -DSCRATCH=<folder>): drives the helper on
# scratch folders. Build mode (-DBUILD_DIR=<build> -DRUN_DIR=<run>): edits a sample in the
# real run directory, builds run_programs, checks the edit, and puts the sample back.

function(expect_file path expected)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing")
  endif()
  file(READ "${path}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${path} holds \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()

if(SCRATCH)
  set(samples "${SCRATCH}/samples")
  set(programs "${SCRATCH}/run/programs")
  file(REMOVE_RECURSE "${SCRATCH}")
  file(WRITE "${samples}/a.vxs" "sample a\n")
  file(WRITE "${samples}/b.vxs" "sample b\n")
  set(copy ${CMAKE_COMMAND} -DSAMPLES=${samples} -DPROGRAMS=${programs} -P ${HELPER})

  execute_process(COMMAND ${copy} COMMAND_ERROR_IS_FATAL ANY)
  expect_file("${programs}/a.vxs" "sample a\n")
  expect_file("${programs}/b.vxs" "sample b\n")

  # The student edits a; the sample changes too; the next build keeps the student's a.
  file(WRITE "${programs}/a.vxs" "edited by the student\n")
  file(WRITE "${samples}/a.vxs" "sample a, changed\n")
  execute_process(COMMAND ${copy} COMMAND_ERROR_IS_FATAL ANY)
  expect_file("${programs}/a.vxs" "edited by the student\n")

  # A deleted sample comes back; a new sample arrives.
  file(REMOVE "${programs}/b.vxs")
  file(WRITE "${samples}/c.vxs" "sample c\n")
  execute_process(COMMAND ${copy} COMMAND_ERROR_IS_FATAL ANY)
  expect_file("${programs}/b.vxs" "sample b\n")
  expect_file("${programs}/c.vxs" "sample c\n")
  expect_file("${programs}/a.vxs" "edited by the student\n")
  file(REMOVE_RECURSE "${SCRATCH}")
elseif(BUILD_DIR)
  set(sample "${RUN_DIR}/programs/hello.vxs")
  file(READ "${sample}" original)
  set(edited "${original}; edited by a student\n")
  file(WRITE "${sample}" "${edited}")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target run_programs RESULT_VARIABLE built)
  file(READ "${sample}" after)
  file(WRITE "${sample}" "${original}")
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "building run_programs failed")
  endif()
  if(NOT after STREQUAL edited)
    message(FATAL_ERROR "the build overwrote the edited sample ${sample}")
  endif()
else()
  message(FATAL_ERROR "samplesSurvive.cmake needs -DSCRATCH or -DBUILD_DIR")
endif()
