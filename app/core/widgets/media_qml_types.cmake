# The QML type registration includes the headers of QML_ELEMENT classes by file name alone.
target_include_directories(App PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/core/widgets
  ${CMAKE_CURRENT_SOURCE_DIR}/core/video_controller)
