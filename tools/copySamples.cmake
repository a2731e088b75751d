# Copies each sample source into the run directory's programs folder only where no file of
# that name is there yet: a sample the student has edited in the editor keeps the edit.
#
#   cmake -DSAMPLES=<folder> -DPROGRAMS=<folder> -P copySamples.cmake

if(NOT SAMPLES OR NOT PROGRAMS)
  message(FATAL_ERROR "copySamples.cmake needs -DSAMPLES=<folder> -DPROGRAMS=<folder>")
endif()

file(MAKE_DIRECTORY "${PROGRAMS}")
file(GLOB samples RELATIVE "${SAMPLES}" "${SAMPLES}/*")
foreach(sample IN LISTS samples)
  if(IS_DIRECTORY "${SAMPLES}/${sample}" OR EXISTS "${PROGRAMS}/${sample}")
    continue()
  endif()
  file(COPY "${SAMPLES}/${sample}" DESTINATION "${PROGRAMS}")
endforeach()
