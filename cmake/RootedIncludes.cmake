# Headers are included by their path from src ("core/net/http_client.h", "gui/kit/log_pane.h").
# A target exposes only its own folder under that path: its include folder in the build tree
# holds one link, <root>/<folder> -> the source folder.
#
# reelnest_expose_headers(<target> <path from src, e.g. core/net> <source folder>)
function(reelnest_expose_headers target path source_dir)
  string(REPLACE "/" "_" link_set ${path})
  set(include_root ${CMAKE_BINARY_DIR}/include/${link_set})
  get_filename_component(parent ${include_root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source_dir} ${include_root}/${path} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_root})
endfunction()
