# Unity builds by folder. Each folder's sources of a target are compiled together in groups of at most
# MULAN_UNITY_BATCH files, spread evenly, so that the headers they share are parsed once per group. A group never
# spans two folders: a file added to one folder changes no other folder's groups, whose objects ccache keeps.
#
# The group files are written here rather than by CMake's own unity build, because CMake's include their members by
# absolute path: every checkout would then compile different text and ccache could share nothing between a
# developer's tree and a fresh clone. Ours include them relative to the group file, which sits in the build folder
# inside the checkout, so the same group is the same text in every clone.
option(MULAN_UNITY_BUILD "Compile each folder's sources in groups (unity build)" ON)
set(MULAN_UNITY_BATCH 8 CACHE STRING "Most sources compiled together in one unity group")
if(MULAN_UNITY_BUILD)
  # A source file's own types may live in an anonymous namespace; GCC only excuses that in the main file.
  target_compile_options(mulan_options INTERFACE -Wno-subobject-linkage)
endif()

# Sources marked SKIP_UNITY_BUILD_INCLUSION are compiled on their own.
function(mulan_unity_by_folder target)
  if(NOT MULAN_UNITY_BUILD)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_root ${target} SOURCE_DIR)
  set(_unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(_folders)
  foreach(_source IN LISTS _sources)
    if(NOT _source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(_skip ${_source} SKIP_UNITY_BUILD_INCLUSION)
    if(_skip)
      continue()
    endif()
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_root})
    get_filename_component(_folder ${_path} DIRECTORY)
    file(RELATIVE_PATH _folder ${_root} ${_folder})
    string(MAKE_C_IDENTIFIER "f_${_folder}" _key)
    list(APPEND _folders ${_key})
    list(APPEND _members_${_key} ${_path})
  endforeach()
  if(_folders)
    list(REMOVE_DUPLICATES _folders)
  endif()
  set(_groups_written)
  foreach(_key IN LISTS _folders)
    list(LENGTH _members_${_key} _count)
    if(_count LESS 2)
      continue()  # a folder of one file gains nothing from a group
    endif()
    math(EXPR _groups "(${_count} + ${MULAN_UNITY_BATCH} - 1) / ${MULAN_UNITY_BATCH}")
    set(_index 0)
    foreach(_path IN LISTS _members_${_key})
      math(EXPR _group "${_index} * ${_groups} / ${_count}")
      file(RELATIVE_PATH _relative ${_unity_dir} ${_path})
      string(APPEND _text_${_key}_${_group} "#include \"${_relative}\"\n")
      set_source_files_properties(${_path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR _index "${_index} + 1")
    endforeach()
    math(EXPR _last "${_groups} - 1")
    foreach(_group RANGE ${_last})
      set(_file ${_unity_dir}/${_key}_${_group}.cpp)
      # Written only when its text changes, so an unchanged group is not recompiled after a new configure.
      file(CONFIGURE OUTPUT ${_file} CONTENT "// Generated: one unity group of ${target}.\n${_text_${_key}_${_group}}"
           @ONLY)
      list(APPEND _groups_written ${_file})
    endforeach()
  endforeach()
  if(_groups_written)
    target_sources(${target} PRIVATE ${_groups_written})
  endif()
endfunction()
