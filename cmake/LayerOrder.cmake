# The folders of a room (src/core, src/gui) form layers, listed from the bottom up: a folder may
# use only folders listed before it. A use of a later folder, of itself or of a folder not in
# the list stops the configure step, naming the folder and the use.
#
# reelnest_check_layer_uses(<room> <folder> <variable holding the layer list> [<uses>...])
function(reelnest_check_layer_uses room folder layers_variable)
  set(layers ${${layers_variable}})
  list(JOIN layers " " shown)
  list(FIND layers ${folder} position)
  if(position EQUAL -1)
    message(FATAL_ERROR "src/${room}/${folder} is not in ${layers_variable} (${shown})")
  endif()
  foreach(use IN LISTS ARGN)
    list(FIND layers ${use} use_position)
    if(use_position EQUAL -1)
      message(FATAL_ERROR
        "src/${room}/${folder} USES ${use}, which is not a folder of ${layers_variable} (${shown})")
    elseif(use_position GREATER_EQUAL position)
      message(FATAL_ERROR
        "src/${room}/${folder} USES ${use}, which does not come before ${folder} in "
        "${layers_variable} (${shown}): a folder uses only the folders below it")
    endif()
  endforeach()
endfunction()
