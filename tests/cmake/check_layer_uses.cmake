# The layer check on one folder of a room of three layers:
#   cmake -DSOURCE_DIR=<repository> -DFOLDER=<folder> -DUSES=<a,b,...> -P check_layer_uses.cmake
# prints "layer uses accepted" when the check lets the folder through.
include(${SOURCE_DIR}/cmake/LayerOrder.cmake)
set(LAYERS bottom middle top)
string(REPLACE "," ";" uses "${USES}")
reelnest_check_layer_uses(room ${FOLDER} LAYERS ${uses})
message(STATUS "layer uses accepted")
