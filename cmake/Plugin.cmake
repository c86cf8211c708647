# add_model_plugin(<name> EXPORTS <version script> FRAME <frame object libraries...> SOURCES <sources...>)
#
# A plug-in is a shared library that links against the stand-in runtime like
# against the real host's, carries the parts of the frame that it names, and
# exports exactly the names of its version script.
function(add_model_plugin name)
  cmake_parse_arguments(P "" "EXPORTS" "FRAME;SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${P_SOURCES})
  foreach(part IN LISTS P_FRAME)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${part}>)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${part},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(${name} PRIVATE frame_headers model_protocol zelvox quorra ${P_LIBS})
  # The plug-in's operator new returns what the host allocator gives, null
  # included. Calls of the runtime's operations go through the plug-in's
  # address table directly, without a stub of their own.
  target_compile_options(${name} PRIVATE -fcheck-new $<$<NOT:$<PLATFORM_ID:Windows>>:-fno-plt>)
  if(WIN32)
    # A DLL exports what its sources mark for export (the names that the
    # version script keeps elsewhere) and carries the plug-in's resources.
    get_property(resource_object GLOBAL PROPERTY MODELS_RESOURCE_OBJECT_${name})
    if(NOT resource_object)
      message(FATAL_ERROR "No resources for the plug-in ${name}: only the models of models/models.txt have them")
    endif()
    target_sources(${name} PRIVATE ${resource_object} $<TARGET_OBJECTS:frame_entry>)
    set_source_files_properties(${resource_object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_dependencies(${name} model_resources)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODELS_PLUGIN_DIR})
  else()
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${P_EXPORTS} -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${P_EXPORTS})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${MODELS_PLUGIN_DIR})
endfunction()
