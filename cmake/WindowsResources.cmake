if(WIN32)
  enable_language(RC)
endif()

# reelnest_add_windows_resources(<target> <file name> <description>): the program icon, the
# version information and the application manifest, compiled into a Windows executable.
function(reelnest_add_windows_resources target file_name description)
  if(NOT WIN32)
    return()
  endif()
  set(REELNEST_RC_FILE_NAME ${file_name})
  set(REELNEST_RC_DESCRIPTION ${description})
  set(REELNEST_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
  set(REELNEST_RC_MANIFEST ${CMAKE_BINARY_DIR}/windows-resources/reelnest.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/reelnest.manifest
                 ${REELNEST_RC_MANIFEST} @ONLY)
  set(rc ${CMAKE_BINARY_DIR}/windows-resources/${file_name}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/reelnest.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(MSVC)
    target_link_options(${target} PRIVATE /MANIFEST:NO)  # the .rc carries the manifest
  endif()
endfunction()
