# Debian's Recast/Detour ships neither a CMake config nor a pkg-config file.
find_path(RecastNavigation_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation)
set(_rn_vars RecastNavigation_INCLUDE_DIR)
foreach(_lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RecastNavigation_${_lib}_LIBRARY ${_lib})
  list(APPEND _rn_vars RecastNavigation_${_lib}_LIBRARY)
endforeach()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation REQUIRED_VARS ${_rn_vars})
if(RecastNavigation_FOUND)
  foreach(_lib Recast Detour DetourCrowd DetourTileCache)
    if(NOT TARGET RecastNavigation::${_lib})
      add_library(RecastNavigation::${_lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${_lib} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${_lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
endif()
