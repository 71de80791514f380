# The text catalogue: app/l10n/<language>.json are checked and turned into the typed AppLocalizations
# class at build time. A broken catalogue fails the build with the key and the language named.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(L10N_LANGUAGES de en es fr it nl pl pt ru)
set(L10N_DIR ${CMAKE_CURRENT_LIST_DIR})
set(L10N_OUT ${CMAKE_CURRENT_BINARY_DIR}/generated/l10n)
set(L10N_SOURCES "")
set(L10N_OUTPUTS ${L10N_OUT}/app_localizations.h ${L10N_OUT}/app_localizations.cpp)
foreach(lang IN LISTS L10N_LANGUAGES)
  list(APPEND L10N_SOURCES ${L10N_DIR}/${lang}.json)
  list(APPEND L10N_OUTPUTS ${L10N_OUT}/app_localizations_${lang}.cpp)
endforeach()

add_custom_command(
  OUTPUT ${L10N_OUTPUTS}
  COMMAND Python3::Interpreter ${L10N_DIR}/gen_l10n.py --input-dir ${L10N_DIR} --output-dir ${L10N_OUT}
  DEPENDS ${L10N_DIR}/gen_l10n.py ${L10N_SOURCES}
  COMMENT "Checking the text catalogue and generating AppLocalizations"
  VERBATIM)
target_sources(App PRIVATE ${L10N_OUTPUTS})
# The QML type registrations include the catalogue headers by file name alone.
target_include_directories(App PRIVATE ${L10N_OUT} ${L10N_DIR})
set(QUILLANE_L10N_GENERATOR ${L10N_DIR}/gen_l10n.py CACHE INTERNAL "The text catalogue generator")
