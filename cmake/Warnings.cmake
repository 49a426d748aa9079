# reelnest_warnings: the warning flags every target of the project builds with.
add_library(reelnest_warnings INTERFACE)
if(MSVC)
  target_compile_options(reelnest_warnings INTERFACE /W4 /utf-8 $<$<BOOL:${REELNEST_WERROR}>:/WX>)
else()
  target_compile_options(reelnest_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual
    $<$<BOOL:${REELNEST_WERROR}>:-Werror>
    # GCC 12 at -O3 warns falsely about overlapping copies in std::string concatenation.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
endif()
