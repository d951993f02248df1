# Runs the game twice headless with the same seed and frame time; the state hashes must match,
# and a different seed must give a different state.
function(run_hash seed out)
  # the drifting test scene, since the menu the game opens on draws no random numbers
  execute_process(COMMAND ${GAME} --scene Sandbox --headless --frames 240 --fixed-dt 0.0166667 --seed ${seed} --state-hash
                  OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "game exited with ${rc}")
  endif()
  string(REGEX MATCH "state-hash [0-9a-f]+" hash "${text}")
  if(NOT hash)
    message(FATAL_ERROR "no state hash in output: ${text}")
  endif()
  set(${out} ${hash} PARENT_SCOPE)
endfunction()
run_hash(11 first)
run_hash(11 second)
run_hash(12 other)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "same seed, different state: ${first} vs ${second}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "different seeds gave the same state ${first}")
endif()
