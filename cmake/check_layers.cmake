# Fails when a source file includes a header from a folder above or beside
# its own. The layers, from the bottom:
#   base/  <-  scripts/, output/, documents/  <-  compiler/  <-  app/, tools/
# with bench/ and fuzz/ beside the top. Inside tools/ the subsystems stand in
# layers of their own:
#   tools/report/  <-  tools/compiled/  <-  tools/check/, tools/decompile/,
#   tools/render/  <-  tools/lsp/ (which sees the check only through
#   tools/check/check.h)  <-  tools/ itself, the front door
# and tools/testing/, the tools' test support, stands beside them: any test
# may include it.
# A folder is named by its place ("tools/check"); an entry of a list may also
# name one header, which is then the only door into its folder.
# Run as: cmake -DROOT=<source> -P this
set(below_tools base scripts output documents compiler)
set(allowed_base base)
set(allowed_scripts base scripts)
set(allowed_output base output)
set(allowed_documents base documents)
set(allowed_compiler base scripts output compiler)
set(allowed_app base scripts output documents compiler app)
set(allowed_tools/report ${below_tools} tools/report)
set(allowed_tools/compiled ${below_tools} tools/report tools/compiled)
set(allowed_tools/check ${below_tools} tools/report tools/compiled tools/check)
set(allowed_tools/decompile ${below_tools} tools/report tools/compiled tools/decompile)
set(allowed_tools/render ${below_tools} tools/report tools/compiled tools/render)
set(allowed_tools/lsp ${below_tools} tools/report tools/check/check.h tools/lsp)
set(tool_folders tools/report tools/compiled tools/check tools/decompile tools/render tools/lsp
                 tools/testing)
set(allowed_tools/testing ${below_tools} tools/testing)
set(allowed_tools ${below_tools} ${tool_folders} tools)
set(allowed_bench ${below_tools} ${tool_folders} tools bench)
set(allowed_fuzz ${below_tools} ${tool_folders} tools fuzz)

# The folder a path belongs to: a subfolder of tools/ is a folder of its
# own, any other path belongs to its top folder.
function(folder_of path out)
  if(path MATCHES "^tools/([^/]+)/")
    set(${out} "tools/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*$" "" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
foreach(top base scripts output documents compiler app tools bench fuzz)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cc)
  foreach(source ${sources})
    folder_of(${source} folder)
    set(allowed ${allowed_${folder}})
    if(source MATCHES "_test\\.cc$")
      list(APPEND allowed tools/testing)
    endif()
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" header "${line}")
      folder_of(${header} target)
      list(FIND allowed ${target} by_folder)
      list(FIND allowed ${header} by_name)
      if(by_folder EQUAL -1 AND by_name EQUAL -1)
        string(APPEND faults
               "  ${source} includes ${header}  (${folder}/ may include only: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that reach a layer above or beside their own:\n${faults}")
endif()
