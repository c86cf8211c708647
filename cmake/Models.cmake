# The models of the build, read from models/models.txt: MODELS, the plug-in
# names in the list's order, and MODEL_FRAME_<name>, the frame parts that each
# plug-in carries.
set(MODELS_LIST_FILE ${PROJECT_SOURCE_DIR}/models/models.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MODELS_LIST_FILE})
file(STRINGS ${MODELS_LIST_FILE} model_lines)
set(MODELS)
foreach(line IN LISTS model_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words name)
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$" OR name IN_LIST MODELS)
    message(FATAL_ERROR "models/models.txt: '${name}' is not a new model name (a capital letter, then letters and digits)")
  endif()
  if(NOT words)
    message(FATAL_ERROR "models/models.txt: ${name} names no frame parts")
  endif()
  list(APPEND MODELS ${name})
  set(MODEL_FRAME_${name} ${words})
endforeach()
if(NOT MODELS)
  message(FATAL_ERROR "models/models.txt lists no model")
endif()
unset(model_lines)

# add_model(<name>)
#
# A model of the list, from its folder models/<folder> (<folder> is the name
# in lower case): the object library <folder>_model of every source in the
# folder and in its equations folder, which the tests can also build the
# class from, and the plug-in <name> made of it and of the frame parts its
# line names, exporting the names of <folder>.map.
function(add_model name)
  string(TOLOWER ${name} folder)
  set(dir ${PROJECT_SOURCE_DIR}/models/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/equations/*.cpp)
  if(NOT sources OR NOT EXISTS ${dir}/${folder}.h OR NOT EXISTS ${dir}/${folder}.map)
    message(FATAL_ERROR "The model ${name} needs its class in models/${folder}/${folder}.h, its export list "
                        "${folder}.map and its sources in models/${folder}")
  endif()
  foreach(part IN LISTS MODEL_FRAME_${name})
    if(NOT TARGET ${part})
      message(FATAL_ERROR "models/models.txt: ${name} names '${part}', which is no part of the frame")
    endif()
  endforeach()
  add_library(${folder}_model OBJECT ${sources})
  target_include_directories(${folder}_model PUBLIC ${dir})
  target_link_libraries(${folder}_model PUBLIC frame_headers model_protocol zelvox quorra)
  # The model's operator new returns what the host allocator gives, null included.
  target_compile_options(${folder}_model PRIVATE -fcheck-new)
  set_target_properties(${folder}_model PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_model_plugin(${name}
    EXPORTS ${dir}/${folder}.map
    FRAME ${MODEL_FRAME_${name}}
    SOURCES $<TARGET_OBJECTS:${folder}_model>)
endfunction()
