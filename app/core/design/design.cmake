# Fonts, the icon font and the vector assets of the design system, as resources of App.
set(DESIGN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DESIGN_FONT_DIR ${PROJECT_SOURCE_DIR}/third_party/fonts)
set(DESIGN_FONT_FILES
  PlayfairDisplay_400Regular.ttf PlayfairDisplay_500Medium.ttf PlayfairDisplay_600SemiBold.ttf PlayfairDisplay_700Bold.ttf
  Fredoka_400Regular.ttf Fredoka_500Medium.ttf Fredoka_600SemiBold.ttf Fredoka_700Bold.ttf
  DMSans_400Regular.ttf DMSans_400Regular_Italic.ttf DMSans_500Medium.ttf DMSans_600SemiBold.ttf DMSans_700Bold.ttf
  DMMono_400Regular.ttf DMMono_500Medium.ttf)
set(DESIGN_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)

set(design_missing "")
foreach(font IN LISTS DESIGN_FONT_FILES)
  if(NOT EXISTS ${DESIGN_FONT_DIR}/${font})
    list(APPEND design_missing ${font})
  endif()
endforeach()
if(design_missing)
  message(FATAL_ERROR "Fonts missing in ${DESIGN_FONT_DIR}: ${design_missing}\n"
                      "Run scripts/fetch-fonts to fetch them.")
endif()
if(NOT EXISTS ${DESIGN_ICON_FONT})
  message(FATAL_ERROR "Icon font missing: ${DESIGN_ICON_FONT}\n"
                      "Install the Debian package fonts-material-design-icons-iconfont (scripts/setup).")
endif()

set(design_font_paths "")
foreach(font IN LISTS DESIGN_FONT_FILES)
  list(APPEND design_font_paths ${DESIGN_FONT_DIR}/${font})
  set_source_files_properties(${DESIGN_FONT_DIR}/${font} PROPERTIES QT_RESOURCE_ALIAS ${font})
endforeach()
set_source_files_properties(${DESIGN_ICON_FONT} PROPERTIES QT_RESOURCE_ALIAS MaterialIcons-Regular.ttf)
qt_add_resources(App design_fonts PREFIX /fonts FILES ${design_font_paths} ${DESIGN_ICON_FONT})

file(GLOB_RECURSE design_vectors CONFIGURE_DEPENDS ${DESIGN_DIR}/assets/vectors/*.svg)
qt_add_resources(App design_vectors PREFIX / BASE ${DESIGN_DIR} FILES ${design_vectors})

# The generated QML type registration includes the headers of QML_ELEMENT types by file name.
target_include_directories(App PRIVATE ${DESIGN_DIR})
