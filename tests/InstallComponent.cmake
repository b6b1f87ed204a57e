# Installs one component of the build into a fresh folder, for the install
# checks to look at.
function(arclume_install_component component build_dir work_dir)
  file(REMOVE_RECURSE ${work_dir})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${build_dir} --component ${component} --prefix ${work_dir}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
  endif()
endfunction()
