# The icons of the album sheets, as resources of App.
file(GLOB albums_vectors CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/assets/vectors/albums/*.svg)
qt_add_resources(App albums_vectors PREFIX / BASE ${CMAKE_CURRENT_LIST_DIR} FILES ${albums_vectors})
