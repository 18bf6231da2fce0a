# The module layers, lowest first. A module links and includes only modules
# of lower layers (and itself); engine/drusk.h, the interface between the
# program and the engine library, is open to every module.
set(TORVASH_MODULE_LAYERS platform formats engine core game frontend app)
set(TORVASH_SHARED_HEADERS engine/drusk.h)

# Allowed modules for a module: itself and every module listed before it.
function(torvash_modules_below module out)
  list(FIND TORVASH_MODULE_LAYERS ${module} rank)
  set(allowed)
  foreach(other ${TORVASH_MODULE_LAYERS})
    list(FIND TORVASH_MODULE_LAYERS ${other} other_rank)
    if(other_rank LESS_EQUAL rank)
      list(APPEND allowed ${other})
    endif()
  endforeach()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()
