# The QML type registration includes the headers of registered C++ types by their bare file names.
target_include_directories(App PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/domain/families
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/workspace
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/family_switcher)
